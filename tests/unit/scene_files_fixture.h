#pragma once
// Scene and template files in a folder of their own, as the game reads them from disk: a fresh
// assets folder per test, files written into it while the test runs, and an engine reading it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "setup/game_setup.h"

namespace scenefiles {

class SceneFilesFixture : public ::testing::Test {
protected:
    SceneFilesFixture() {
        static std::atomic<int> made{0};
        SetUpGame();
        root_ = std::filesystem::temp_directory_path() /
                ("citybus_scene_data_" + std::to_string(::getpid()) + "_" + std::to_string(made++));
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "templates");
    }
    ~SceneFilesFixture() override {
        engine_.reset();
        std::filesystem::remove_all(root_);
    }

    // Write a file under the assets folder, such as "scenes/Good.json".
    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = root_ / relative;
        std::error_code missing;
        const auto before = std::filesystem::last_write_time(path, missing);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        // File times tick coarsely, so a rewrite straight after a write can keep its time, which a
        // load takes for an unchanged file. No save by hand is that quick: give it a later time.
        if (!missing && std::filesystem::last_write_time(path) <= before)
            std::filesystem::last_write_time(path, before + std::chrono::milliseconds(1));
    }
    std::filesystem::path PathOf(const std::string& relative) const { return root_ / relative; }

    // The engine reading the folder, made when first asked for.
    platform::Engine& engine() {
        if (!engine_) {
            platform::EngineSettings settings;
            settings.assets = root_;
            engine_ = std::make_unique<platform::Engine>(settings);
        }
        return *engine_;
    }

    std::filesystem::path root_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace scenefiles
