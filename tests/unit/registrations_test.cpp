// The in-scene managers' registrations (the level controller, the coin keeper, the ads wrapper):
// each reads as none once its component has left the scene, though something else still holds the
// component, and a caller that needs one that has gone gets its own named error. The menus'
// hand-overs, which outlive their screens, are hand_over_test's.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ads/MaxSdkManager.h"
#include "base/error.h"
#include "engine/engine.h"
#include "level_play/GameManager.h"
#include "menus/GameModeSelection.h"
#include "profile/Preferences.h"
#include "profile/RewardedManager.h"
#include "setup/game_setup.h"

namespace {

// The gameplay scene of a fresh run, after its first frame: it holds all three managers.
class RegistrationsTest : public ::testing::Test {
protected:
    RegistrationsTest() {
        SetUpGame();
        engine_ = std::make_unique<platform::Engine>();
        GameModeSelection::mode = GameMode::Career;
        Preferences::Instance()->Level(2);
        const platform::Status loaded = engine_->LoadScene("Gameplay");
        EXPECT_TRUE(loaded.ok()) << loaded.error();
        engine_->RunFrame();
    }

    platform::SceneObject& Obj(const std::string& path) {
        platform::SceneObject* o = engine_->Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    std::unique_ptr<platform::Engine> engine_;
};

struct Registration {
    const char* name;
    const char* object;  // where the registered manager sits in the gameplay scene
    std::function<std::shared_ptr<platform::Component>()> held;  // the registration, as a strong handle
    std::function<bool()> reads;                                 // whether it reads as a manager
};

const Registration kRegistrations[] = {
    {"GameManager.Instance", "/GameManager", [] { return GameManager::Instance.lock(); },
     [] { return static_cast<bool>(GameManager::Instance); }},
    {"RewardedManager.Instance", "/Economy", [] { return RewardedManager::Instance.lock(); },
     [] { return static_cast<bool>(RewardedManager::Instance); }},
    {"MaxSdkManager._instance", "/Ads", [] { return MaxSdkManager::_instance.lock(); },
     [] { return static_cast<bool>(MaxSdkManager::_instance); }},
};

TEST_F(RegistrationsTest, EachReadsAsNoneOnceItsComponentHasLeftTheScene) {
    for (const Registration& r : kRegistrations) {
        SCOPED_TRACE(r.name);
        const std::shared_ptr<platform::Component> held = r.held();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->objectOrNull(), &Obj(r.object));
        Obj(r.object).Destroy();
        engine_->RunFrame();
        EXPECT_FALSE(r.reads());
        EXPECT_EQ(r.held(), nullptr);
    }
    EXPECT_EQ(MaxSdkManager::Instance(), nullptr);
}

TEST_F(RegistrationsTest, TheLevelControllerIsNoneOnceItsSceneIsUnloaded) {
    ASSERT_TRUE(GameManager::Instance);
    ASSERT_TRUE(engine_->LoadScene("Example").ok());
    EXPECT_FALSE(GameManager::Instance);
    EXPECT_EQ(GameManager::Instance.get(), nullptr);
}

// The coin keeper has gone before the clear: the reward is still stored, and the display it cannot
// reach is the one named error.
TEST_F(RegistrationsTest, ALevelClearWithoutACoinKeeperStoresTheRewardAndNamesWhatIsMissing) {
    GameManager& manager = *GameManager::Instance;
    Preferences::Instance()->Cash(20);
    Obj("/Economy").Destroy();
    engine_->RunFrame();
    EXPECT_THAT([&] { manager.OnLevelClear(); },
                ::testing::ThrowsMessage<platform::GameError>("no RewardedManager for the coin display"));
    EXPECT_EQ(Preferences::Instance()->Cash(), 20 + GameManager::kClearReward);
}

}  // namespace
