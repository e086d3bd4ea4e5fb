// Every picture the shipped scenes and templates name is one the project draws.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

bool NamesAPicture(const std::string& key) {
    // A bare "Sprite" key does not count: more than six characters are required, which also keeps
    // size() - 6 from wrapping below zero. "coinSprite", ten long, is compared from index 4.
    return key == "picture" || (key.size() > 6 && key.compare(key.size() - 6, 6, "Sprite") == 0);
}

// The non-empty picture names under data: images' pictures and the components' sprite fields.
void CollectPictures(const nlohmann::json& data, std::set<std::string>& names) {
    // An array gives its items no key, so a string directly inside one is not collected; only
    // objects further down can add names.
    if (data.is_array())
        for (const auto& item : data) CollectPictures(item, names);
    if (!data.is_object()) return;
    for (const auto& [key, value] : data.items()) {
        if (NamesAPicture(key) && value.is_string() && !value.get<std::string>().empty())
            names.insert(value.get<std::string>());
        // Runs for a name just taken too; a string is neither array nor object, so that call
        // returns at once.
        CollectPictures(value, names);
    }
}

TEST(ScenePictures, EveryPictureTheScenesNameHasItsFile) {
    const fs::path assets = CITYBUS_ASSETS_DIR;
    std::set<std::string> names;
    int files = 0;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : fs::directory_iterator(assets / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            CollectPictures(nlohmann::json::parse(in), names);
            ++files;
        }
    ASSERT_GT(files, 0);
    // An empty set would make the loop below pass without checking a picture, so two names are
    // required first.
    EXPECT_TRUE(names.count("engine_start") && names.count("coin"))
        << "the gameplay scene's pictures are read";
    for (const std::string& name : names)
        EXPECT_TRUE(fs::is_regular_file(assets / "pictures" / (name + ".png")))
            << "no assets/pictures/" << name << ".png: draw it in scripts/make-pictures";
}

}  // namespace
