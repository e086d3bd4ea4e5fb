// The settings file: what is saved reads back the same, a missing file is the defaults, a bad or
// another program's file is one log line and the defaults, and a save replaces the file whole.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/log.h"
#include "input/settings.h"

namespace {

namespace fs = std::filesystem;
using input::Action;
using input::Settings;

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder and an
// empty log.
class SettingsFile : public ::testing::Test {
protected:
    SettingsFile() {
        // The process id keeps runs going on at the same time apart, and the test's name keeps the
        // tests of one process apart.
        dir_ = fs::temp_directory_path() / ("citybus-settings-test-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run never reaches the destructor and process ids come round again, so a folder
        // of this name may still hold old files.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "settings.json";
    }
    ~SettingsFile() override { fs::remove_all(dir_); }

    // Binary mode keeps the "\r\n" of the PNG case as it is on any platform. The temporary stream
    // closes at the end of the statement, so the text is on disk before Load runs.
    void Write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
    Settings Load() { return input::LoadSettings(file_, log_); }

    fs::path dir_, file_;
    platform::Log log_;
};

TEST_F(SettingsFile, WhatIsSavedReadsBackTheSame) {
    Settings settings;
    settings.masterVolume = 0.25f;
    settings.muted = true;
    settings.bindings.KeysOf(Action::Door) = {SDL_SCANCODE_G, SDL_SCANCODE_KP_0};
    // An empty list has to be stored as one. If the save left it out, the load would take the
    // action as not mentioned and give it its default keys.
    settings.bindings.KeysOf(Action::Home) = {};
    settings.bindings.ButtonsOf(Action::Pause) = {SDL_CONTROLLER_BUTTON_GUIDE};
    ASSERT_TRUE(input::SaveSettings(settings, file_).ok());
    EXPECT_EQ(Load(), settings);
    EXPECT_TRUE(log_.Lines().empty());
    // Only the file itself is left: the temporary one was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SettingsFile, ASaveReplacesTheFileAndMakesItsFolder) {
    file_ = dir_ / "new" / "settings.json";
    Settings first;
    first.masterVolume = 0.5f;
    ASSERT_TRUE(input::SaveSettings(first, file_).ok());
    Settings second;
    // The volume is not set here, so it must read back as the default and not as the 0.5 that the
    // first save stored.
    second.muted = true;
    ASSERT_TRUE(input::SaveSettings(second, file_).ok());
    EXPECT_EQ(Load(), second);
}

TEST_F(SettingsFile, AMissingFileIsTheDefaultsWithoutAWord) {
    EXPECT_EQ(Load(), Settings{});
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SettingsFile, AFileLeavingThingsOutKeepsTheirDefaults) {
    Write(R"({"format": "citybus settings", "version": 1, "keys": {"pause": ["P"]}})");
    Settings expected;
    // The file's list takes the place of the default keys for this action and is not added to
    // them, so P alone is expected.
    expected.bindings.KeysOf(Action::Pause) = {SDL_SCANCODE_P};
    EXPECT_EQ(Load(), expected);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SettingsFile, ABadOrForeignFileIsOneLineAndTheDefaults) {
    struct Case {
        const char* what;
        const char* text;
        const char* told;  // in the log line
    };
    // Each text is read as a C string, so a case with a zero byte in it would be cut off there.
    const Case cases[] = {
        {"empty", "", "not JSON"},
        {"cut short", R"({"format": "citybus settings", "version": 1, "keys": {)", "not JSON"},
        {"binary", "\x89PNG\r\n\x1a\n", "not JSON"},
        {"a list", "[1, 2, 3]", "not a settings object"},
        {"another program's", R"({"theme": "dark", "fontSize": 12})", "not citybus's settings"},
        {"a future version", R"({"format": "citybus settings", "version": 7})", "version"},
        {"no version", R"({"format": "citybus settings"})", "version"},
        {"a loud volume", R"({"format": "citybus settings", "version": 1, "masterVolume": 3})",
         "masterVolume"},
        {"a text volume", R"({"format": "citybus settings", "version": 1, "masterVolume": "max"})",
         "masterVolume"},
        {"mute as a number", R"({"format": "citybus settings", "version": 1, "muted": 1})", "muted"},
        {"an unknown key", R"({"format": "citybus settings", "version": 1, "keys": {"door": ["NoSuchKey"]}})",
         "NoSuchKey"},
        {"an unknown action", R"({"format": "citybus settings", "version": 1, "keys": {"fly": ["F"]}})",
         "fly"},
        {"a key that is not a list", R"({"format": "citybus settings", "version": 1, "keys": {"door": "F"}})",
         "door"},
        {"an unknown button",
         R"({"format": "citybus settings", "version": 1, "controller": {"door": ["z"]}})", "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's log serves all the cases. Without this the second case would find two
        // lines and fail the count below.
        log_.Clear();
        Write(c.text);
        EXPECT_EQ(Load(), Settings{});
        // An ASSERT, since the checks below read the first line. When it fails, the remaining
        // cases are not run.
        ASSERT_EQ(log_.Lines().size(), 1u);
        EXPECT_NE(log_.Lines()[0].find(file_.string()), std::string::npos) << log_.Lines()[0];
        EXPECT_NE(log_.Lines()[0].find(c.told), std::string::npos) << log_.Lines()[0];
        EXPECT_NE(log_.Lines()[0].find("default settings"), std::string::npos) << log_.Lines()[0];
    }
}

TEST_F(SettingsFile, TheFileSitsBesideTheProfile) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate what getenv returned. From then on the old
    // pointer is only tested for null.
    const std::string kept = old ? old : "";
    setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    EXPECT_EQ(input::DefaultSettingsPath(), dir_ / "citybus" / "settings.json");
    // The environment belongs to the whole process, so later tests would see the change. A
    // variable that was unset is unset again, as an empty one is not the same. The check above is
    // an EXPECT so that a failure still gets here.
    if (old)
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
