// A scene file is read and parsed once per run; a file changed on disk while the game runs (its
// time or size) is read again at its next load, and a file added to the folder is found.

#include <chrono>
#include <filesystem>
#include <string>

#include "scene_files_fixture.h"

namespace scenefiles {
namespace {

namespace fs = std::filesystem;

// A scene of one root object, named so that the text's size follows the name's.
std::string SceneOf(const std::string& root) {
    return R"({"objects": [{"name": ")" + root + R"("}]})";
}

class SceneFileCacheTest : public SceneFilesFixture {
protected:
    // Load the scene and name its one root, or say why not.
    std::string LoadedRoot(const std::string& scene) {
        const platform::Status s = engine().LoadScene(scene);
        if (!s) return s.error();
        const auto roots = engine().Roots();
        return roots.size() == 1 ? roots.front()->name() : "not one root";
    }
};

TEST_F(SceneFileCacheTest, AFileIsReadAgainOnlyWhenItsTimeOrSizeChanges) {
    const fs::path file = PathOf("scenes/Stop.json");
    Write("scenes/Stop.json", SceneOf("First"));
    ASSERT_EQ(LoadedRoot("Stop"), "First");
    const fs::file_time_type written = fs::last_write_time(file);

    // The same size and time: the file as read before stands, it is not read again.
    Write("scenes/Stop.json", SceneOf("Other"));
    fs::last_write_time(file, written);
    EXPECT_EQ(LoadedRoot("Stop"), "First");

    // A new time: read again.
    fs::last_write_time(file, written + std::chrono::seconds(5));
    EXPECT_EQ(LoadedRoot("Stop"), "Other");

    // A new size at the time already seen: read again.
    Write("scenes/Stop.json", SceneOf("Longer"));
    fs::last_write_time(file, written + std::chrono::seconds(5));
    EXPECT_EQ(LoadedRoot("Stop"), "Longer");
}

TEST_F(SceneFileCacheTest, ABrokenFileMendedOnDiskLoadsAtItsNextLoad) {
    const fs::path file = PathOf("scenes/Stop.json");
    Write("scenes/Stop.json", R"({"objects": [{"name": "First", "colour": 1}]})");
    EXPECT_EQ(LoadedRoot("Stop"),
              "Scene \"Stop\" could not be loaded: Stop.json: /First: unknown key \"colour\"");
    const fs::file_time_type written = fs::last_write_time(file);
    EXPECT_EQ(LoadedRoot("Stop"),
              "Scene \"Stop\" could not be loaded: Stop.json: /First: unknown key \"colour\"");

    Write("scenes/Stop.json", R"({"objects": [{"name": "First", "tag": "Bus"}]})");
    fs::last_write_time(file, written + std::chrono::seconds(5));
    EXPECT_EQ(LoadedRoot("Stop"), "First");
    EXPECT_EQ(engine().Find("/First")->tag(), "Bus");
}

TEST_F(SceneFileCacheTest, AFileAddedAfterTheFolderWasListedIsFound) {
    Write("scenes/First.json", SceneOf("First"));
    EXPECT_EQ(engine().library().SceneNames(), std::vector<std::string>{"First"});
    ASSERT_EQ(LoadedRoot("First"), "First");

    Write("scenes/Later.json", SceneOf("Later"));
    EXPECT_TRUE(engine().library().HasScene("Later"));
    EXPECT_EQ(LoadedRoot("Later"), "Later");
    EXPECT_EQ(engine().library().SceneNames(), (std::vector<std::string>{"First", "Later"}));
    EXPECT_EQ(LoadedRoot("Never"), "Scene \"Never\" could not be loaded: there is no scene of that name");
}

}  // namespace
}  // namespace scenefiles
