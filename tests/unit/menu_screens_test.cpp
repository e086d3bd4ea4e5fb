// Menu screens whose scene data has gone wrong: each fault is one log line that names it, and the
// screen goes on as far as it can.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "setup/game_setup.h"

namespace {

// A coin keeper for the screens to reach, with the widgets it writes to.
const std::string kCoinKeeper = R"(
  {"name": "Economy", "components": [{"type": "RewardedManager", "coinsText": "/Coins",
     "alertMessage": "/Alert/Banner", "specialOffer": "/Offer"}]},
  {"name": "Coins", "components": [{"type": "Text"}]},
  {"name": "Alert", "active": false, "children": [{"name": "Banner", "children": [{"name": "Message",
     "components": [{"type": "Text"}]}]}]},
  {"name": "Offer", "active": false},)";

class MenuScreensTest : public ::testing::Test {
protected:
    MenuScreensTest() {
        SetUpGame();
        engine_ = std::make_unique<platform::Engine>();
        engine_->SetFrameDuration(platform::Engine::kPhysicsStep);
    }

    void Load(const std::string& objects) {
        ASSERT_TRUE(
            engine_->library().AddScene("Screen", R"({"objects": [)" + kCoinKeeper + objects + "]}").ok());
        ASSERT_TRUE(engine_->LoadScene("Screen").ok());
    }

    // Log lines that contain text.
    long LinesWith(const std::string& text) const {
        const auto& lines = engine_->log().Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::unique_ptr<platform::Engine> engine_;
};

TEST_F(MenuScreensTest, AGarageShowingABusItDoesNotHaveSaysSoOnce) {
    Load(R"({"name": "Garage", "components": [{"type": "PlayerSelection", "CurrentBus": 7,
       "BusClass": [{"BusPrice": 0}, {"BusPrice": 500}]}]})");
    engine_->RunFor(1);
    EXPECT_EQ(LinesWith("index 7 is out of range of PlayerSelection.BusClass (2 entries)"), 1);
    // Bus 0's ownership is not touched by a start that could not place a bus.
    EXPECT_EQ(engine_->store().GetInt("BusLocked0", -1), 0);
}

TEST_F(MenuScreensTest, ALevelButtonWithoutItsLockIsNamed) {
    Load(R"({"name": "Levels", "components": [{"type": "LevelSelection", "levels": ["/L0"]}]},
       {"name": "L0", "components": [{"type": "Button"}], "children": [{"name": "Label",
          "components": [{"type": "Text"}]}]})");
    engine_->RunFrame();
    EXPECT_EQ(LinesWith("level button /L0 has no child \"lock\""), 1);
}

TEST_F(MenuScreensTest, ASplashWithoutItsImageSaysSoOnceAndStaysPut) {
    Load(R"({"name": "Splash", "components": [{"type": "Splash", "NextSceneName": "Elsewhere"}]})");
    engine_->RunFor(5);
    EXPECT_EQ(LinesWith("Splash.image names no image"), 1);
    EXPECT_EQ(engine_->activeSceneName(), "Screen");
}

TEST_F(MenuScreensTest, AShowroomWithoutItsTargetSaysSoOnce) {
    Load(R"({"name": "Showroom", "components": [{"type": "RotateCamera", "selfRot": true}]})");
    engine_->RunFor(1);
    EXPECT_EQ(LinesWith("RotateCamera.targetObject names no object"), 1);
}

}  // namespace
