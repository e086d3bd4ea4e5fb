// The choices the menus hand to gameplay: their start values, and that they outlive their screens.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "menus/GameModeSelection.h"
#include "menus/HandOver.h"
#include "menus/LevelSelection.h"
#include "menus/PlayerSelection.h"
#include "setup/game_setup.h"

namespace {

// Checks that what a player picks on a menu scene can still be read through HandOver once another
// scene has taken its place. The fixture registers small JSON scenes by name, and Load switches to
// one and runs a frame. The choices live in statics (GameModeSelection::mode and the Instance
// pointers), so they belong to no single engine, and building a new engine has to clear them.
const char* kGarage = R"({"objects": [
  {"name": "Garage", "components": [{"type": "PlayerSelection", "CurrentBus": 2}]}
]})";

const char* kSecondGarage = R"({"objects": [
  {"name": "Garage", "components": [{"type": "PlayerSelection", "CurrentBus": 2}]},
  {"name": "Other", "components": [{"type": "PlayerSelection", "CurrentBus": 4}]}
]})";

const char* kLevels = R"({"objects": [
  {"name": "Levels", "components": [{"type": "LevelSelection",
     "levels": ["/Levels/L0", "/Levels/L1", "/Levels/L2"]}],
   "children": [
     {"name": "L0", "components": [{"type": "Button"}]},
     {"name": "L1", "components": [{"type": "Button"}]},
     {"name": "L2", "components": [{"type": "Button"}]}]}
]})";

const char* kGameplay = R"({"objects": [{"name": "City"}]})";

class HandOverTest : public ::testing::Test {
protected:
    // Uses EXPECT because gtest's ASSERT macros return from the function, which a constructor does
    // not allow.
    HandOverTest() {
        SetUpGame();
        engine_ = std::make_unique<platform::Engine>();
        auto& lib = engine_->library();
        for (auto [name, json] : {std::pair{"Garage", kGarage}, std::pair{"SecondGarage", kSecondGarage},
                                  std::pair{"Levels", kLevels}, std::pair{"Gameplay", kGameplay}})
            EXPECT_TRUE(lib.AddScene(name, json).ok());
    }

    // A failed ASSERT here leaves only Load; the calling test still runs on.
    void Load(const std::string& scene) {
        ASSERT_TRUE(engine_->LoadScene(scene).ok());
        engine_->RunFrame();
    }

    // Counts whole-line matches, so a reworded log message gives 0.
    long Lines(const std::string& line) const {
        const auto& lines = engine_->log().Lines();
        return std::count(lines.begin(), lines.end(), line);
    }

    std::unique_ptr<platform::Engine> engine_;
};

TEST_F(HandOverTest, AFreshRunHasModeZeroAndNothingRegistered) {
    // Dirties the static first, so the 0 expected below can only come from the new engine.
    GameModeSelection::mode = 3;
    PlayerSelection::Instance.reset();
    // The new engine is built before the assignment destroys the old one, so the cleared values
    // must also survive the old engine's teardown.
    engine_ = std::make_unique<platform::Engine>();  // a new run
    EXPECT_EQ(GameModeSelection::mode, 0);
    EXPECT_EQ(PlayerSelection::Instance, nullptr);
    EXPECT_EQ(LevelSelection::Instance, nullptr);
}

TEST_F(HandOverTest, TheChosenBusIsReadAfterTheGarageSceneIsGone) {
    Load("Garage");
    PlayerSelection::Instance->CurrentBus = 2;  // the bus left on the stand
    Load("Gameplay");
    ASSERT_NE(PlayerSelection::Instance, nullptr);
    // The garage has left its scene, yet Instance still points at it and its CurrentBus stays
    // readable.
    EXPECT_TRUE(platform::HasLeft(*PlayerSelection::Instance));
    EXPECT_EQ(HandOver::ChosenBus(), 2);

    // A second visit registers the new garage, whose stand shows bus 0 when left.
    Load("Garage");
    PlayerSelection::Instance->CurrentBus = 0;
    Load("Gameplay");
    EXPECT_EQ(HandOver::ChosenBus(), 0);
}

TEST_F(HandOverTest, ASecondGarageInTheSameSceneRemovesItself) {
    // It is gone as soon as the scene has loaded, before any frame could run it.
    ASSERT_TRUE(engine_->LoadScene("SecondGarage").ok());
    EXPECT_EQ(engine_->Find("/Other"), nullptr);
    engine_->RunFrame();
    // The two garages differ in CurrentBus, 2 against 4, so this tells which one stayed
    // registered.
    EXPECT_EQ(PlayerSelection::Instance->CurrentBus, 2);
    EXPECT_NE(engine_->Find("/Garage"), nullptr);
    EXPECT_EQ(engine_->Find("/Other"), nullptr);
}

TEST_F(HandOverTest, TheLevelCountIsTheLastLevelScreensButtonCount) {
    Load("Levels");
    Load("Gameplay");
    // The argument is the fallback; 3 matches the three buttons under Levels, so the screen's
    // count won over 10.
    EXPECT_EQ(HandOver::LevelCount(10), 3);
}

TEST_F(HandOverTest, WithoutTheScreensGameplayFallsBackAndSaysSoOncePerScene) {
    Load("Gameplay");
    const std::string bus_line = "No bus was chosen in the garage in this run: playing bus 0";
    // The message quotes the fallback, so its 10 must match the argument passed to LevelCount
    // below.
    const std::string level_line =
        "No level-selection screen was shown in this run: using the scene's own 10 levels";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(HandOver::ChosenBus(), 0);
        EXPECT_EQ(HandOver::LevelCount(10), 10);
    }
    EXPECT_EQ(Lines(bus_line), 1);
    EXPECT_EQ(Lines(level_line), 1);

    Load("Gameplay");  // the next visit of a gameplay scene says it again
    HandOver::ChosenBus();
    HandOver::LevelCount(10);
    // The log keeps the first visit's line, so one more makes 2.
    EXPECT_EQ(Lines(bus_line), 2);
    EXPECT_EQ(Lines(level_line), 2);
}

}  // namespace
