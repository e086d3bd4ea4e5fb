// Play-throughs reach the same game outcomes whatever the length of a frame: the demo's career
// level, a hurdle course, free-mode coins and the turn-indicator rewards, each run at 30 and at
// 120 frames a second, leave the same profile (coins, unlocks, buses, flags) and pass alike.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/services.h"
#include "level_play/Manager.h"
#include "profile/Preferences.h"
#include "scenario/runner.h"
#include "setup/game_setup.h"
#include "store/store.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Outcome {
    int failures = 0;
    std::map<std::string, int> profile;  // every property, each bus's ownership flag among them
    std::string printed;
};

// Runs the script with every frame frame_time long (unless the script sets its own) on a store of
// its own, and reads the profile it leaves.
Outcome RunAtFrameTime(const fs::path& file, const char* frame_time) {
    SetUpGame();
    auto store = platform::MakeMemoryStore();
    scenario::RunOptions options;
    options.store = store.get();
    std::ostringstream out;
    Outcome outcome;
    const std::string script = std::string("frametime ") + frame_time + "\n" + ReadText(file);
    outcome.failures = scenario::RunScenarios({{file.filename().string(), script}}, options, out);
    outcome.printed = out.str();

    platform::Log log;
    platform::ScopedServices services(platform::Services{nullptr, store.get(), &log});
    for (int bus = 0; bus < 5; ++bus) {
        Manager::BusNo = bus;
        const auto profile = Preferences::Instance();
        for (const Preferences::Property& property : Preferences::Properties())
            outcome
                .profile[std::string(property.name) +
                         (property.name == std::string("BusLocked") ? std::to_string(bus) : std::string())] =
                (*profile.*property.read)();
    }
    Manager::BusNo = 0;
    Preferences::ForgetInstance();
    return outcome;
}

class FrameTimeOutcomes : public ::testing::TestWithParam<const char*> {};

TEST_P(FrameTimeOutcomes, AreTheSameAtThirtyAndAHundredAndTwentyFramesASecond) {
    const fs::path file = GetParam();
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    const Outcome slow = RunAtFrameTime(file, "0.0333333333333");
    const Outcome fast = RunAtFrameTime(file, "0.0083333333333");
    EXPECT_EQ(slow.failures, 0) << slow.printed;
    EXPECT_EQ(fast.failures, 0) << fast.printed;
    EXPECT_EQ(slow.profile, fast.profile);
    // The run must have done something to compare: coins earned or a level unlocked.
    const bool earned = slow.profile.at("Cash") > 0;
    const bool unlocked = slow.profile.at("LevelUnlock") > 1 || slow.profile.at("HurdleLevelUnlock") > 1 ||
                          slow.profile.at("SchoolLevelUnlock") > 1 ||
                          slow.profile.at("ParkingLevelUnlock") > 1;
    EXPECT_TRUE(earned || unlocked) << "the run left a first-run profile";
}

INSTANTIATE_TEST_SUITE_P(PlayThroughs, FrameTimeOutcomes,
                         ::testing::Values(CITYBUS_ASSETS_DIR "/demo.scenario",
                                           CITYBUS_TEST_SCENARIOS_DIR "/hurdle_clear.scenario",
                                           CITYBUS_TEST_SCENARIOS_DIR "/free_coins.scenario",
                                           CITYBUS_TEST_SCENARIOS_DIR "/indicators_drive.scenario"),
                         [](const auto& info) { return fs::path(info.param).stem().string(); });

}  // namespace
