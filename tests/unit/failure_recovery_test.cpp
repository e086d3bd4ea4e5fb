// Broken scene data must not cost the player: a level clear that fails part-way pays once and only
// once, a stop routine that fails gives the bus and its controls back, a payout or a purchase is
// never lost because its message could not be shown, and a save that fails is told on screen
// once. Each case breaks one limit of a scene and checks that the game logs it and plays on soundly.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/MaxSdkManager.h"
#include "engine/engine.h"
#include "engine/scene_library.h"
#include "gameplay_fixture.h"
#include "level_play/GameManager.h"
#include "level_play/LeveleData.h"
#include "level_play/Manager.h"
#include "menus/GameModeSelection.h"
#include "physics/rigid_body.h"
#include "profile/Preferences.h"
#include "profile/RewardedManager.h"
#include "store/store.h"
#include "ui/widgets.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::string> ErrorsOf(platform::Engine& engine) {
    std::vector<std::string> errors;
    for (const std::string& line : engine.log().Lines())
        if (line.rfind("error: ", 0) == 0) errors.push_back(line);
    return errors;
}

// --- The level clear and the stops, on the shipped gameplay scene ---

class BrokenGameplay : public GameplayRun {
protected:
    void SetUp() override {
        LoadGameplay(GameMode::Career, 0);
        engine().RunFrame();  // the level is set up on the first frame
        ASSERT_THAT(ErrorsOf(engine()), ::testing::IsEmpty());
    }
    // Runs a clear as the game does: inside the engine's guard, which logs what it throws.
    void Clear() {
        engine().Guard(&manager(), "clear", [this] { manager().OnLevelClear(); });
    }
    LeveleData& level() { return manager().LevelThings.at(0); }
};

TEST_F(BrokenGameplay, AClearThatFailsAfterItsRewardNeverPaysAgain) {
    Preferences::Instance()->Cash(40);
    const int unlocked = Preferences::Instance()->LevelUnlock();
    // The end cutscene is what the clear turns on last, after the reward and the unlock.
    manager().EndCutScens.clear();
    Clear();
    ASSERT_EQ(ErrorsOf(engine()).size(), 1u);
    EXPECT_THAT(ErrorsOf(engine())[0], HasSubstr("EndCutScens"));
    EXPECT_EQ(Preferences::Instance()->Cash(), 40 + GameManager::kClearReward);
    EXPECT_EQ(Preferences::Instance()->LevelUnlock(), unlocked + 1);
    EXPECT_EQ(GameManager::LevelCheck, 1) << "the latch closed although the clear failed";

    Clear();
    Clear();
    EXPECT_EQ(Preferences::Instance()->Cash(), 40 + GameManager::kClearReward) << "a later clear paid again";
    EXPECT_EQ(Preferences::Instance()->LevelUnlock(), unlocked + 1);
    EXPECT_EQ(ErrorsOf(engine()).size(), 1u) << "a later clear does nothing, so it fails at nothing";
}

// How a stop's routine is broken, and the stop it is.
struct BrokenStop {
    const char* name;
    bool drop;  // the drop stop; otherwise the pick-up
    void (*breaks)(GameManager&, LeveleData&);
    const char* field;  // named in the error line
};

void PrintTo(const BrokenStop& c, std::ostream* out) {
    *out << c.name;
}

class BrokenStopRoutine : public BrokenGameplay, public ::testing::WithParamInterface<BrokenStop> {};

TEST_P(BrokenStopRoutine, GivesTheBusAndItsControlsBack) {
    const BrokenStop& c = GetParam();
    if (c.drop)
        manager().StopBusForDrop();
    else
        manager().StopBusForPickUp();
    ASSERT_FALSE(manager().ControlButtons->activeSelf());
    c.breaks(manager(), level());
    manager().OpenDoor();
    engine().RunFor(30);

    const std::vector<std::string> errors = ErrorsOf(engine());
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr(c.field));
    for (const platform::ObjectRef& bus : manager().Buses)
        EXPECT_EQ(bus->Require<platform::RigidBody>().locks(), platform::kLockNone) << bus->path();
    EXPECT_TRUE(manager().ControlButtons->activeSelf());
    EXPECT_TRUE(manager().DriveCamera->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Limits, BrokenStopRoutine,
    ::testing::Values(
        // DropDelay must hold a delay for every DropPeople.
        BrokenStop{"DropDelayShorterThanDropPeople", true,
                   [](GameManager&, LeveleData& d) { d.DropDelay.clear(); }, "DropDelay"},
        BrokenStop{"DropPositionsMissing", true,
                   [](GameManager&, LeveleData& d) { d.DropPeoplposition.clear(); }, "DropPeoplposition"},
        BrokenStop{"NoClosedDoorPoseForTheBus", false,
                   [](GameManager& m, LeveleData&) { m.CloseDoorPos.clear(); }, "CloseDoorPos"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Payouts, purchases and failed saves, on a screen with a coin keeper ---

// The coin keeper's screen; with a banner that has no panel above it when broken, so no alert
// can be shown.
std::string KeeperScene(bool banner_broken) {
    const std::string banner = banner_broken ? R"("/Banner")" : R"("/Keeper/Panel/Banner")";
    return R"({"objects": [
  {"name": "Keeper",
   "components": [{"type": "RewardedManager", "coinsText": "/Keeper/Coins", "alertMessage": )" +
           banner + R"(, "specialOffer": "/Keeper/Offer"}],
   "children": [
     {"name": "Coins", "components": [{"type": "Text"}]},
     {"name": "Offer", "children": [{"name": "Button", "components": [{"type": "Button"}]}]},
     {"name": "Panel", "children": [
       {"name": "Banner", "children": [{"name": "Message", "components": [{"type": "Text"}]}]}]}]},
  {"name": "Banner", "children": [{"name": "Message", "components": [{"type": "Text"}]}]}
]})";
}

// A memory store whose saves can be made to fail, as a full disk would.
class FailingStore final : public platform::KeyValueStore {
public:
    bool failing = false;

    int GetInt(const std::string& key, int fallback) const override { return inner_->GetInt(key, fallback); }
    std::string GetString(const std::string& key, const std::string& fallback) const override {
        return inner_->GetString(key, fallback);
    }
    bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
    void SetInt(const std::string& key, int value) override { inner_->SetInt(key, value); }
    void SetString(const std::string& key, const std::string& value) override {
        inner_->SetString(key, value);
    }
    void DeleteKey(const std::string& key) override { inner_->DeleteKey(key); }
    void DeleteAll() override { inner_->DeleteAll(); }
    void Flush() override { inner_->Flush(); }
    bool LastFlushFailed() const override { return failing; }

private:
    std::unique_ptr<platform::KeyValueStore> inner_ = platform::MakeMemoryStore();
};

class KeeperScreen : public GameplayRun {
protected:
    void Open(bool banner_broken) {
        NewRun();
        engine_.reset();  // first, so its services are gone before the new engine installs its own
        platform::EngineSettings settings;
        settings.store = &store_;
        engine_ = std::make_unique<platform::Engine>(settings);
        ASSERT_TRUE(engine().library().AddScene("Keeper", KeeperScene(banner_broken)).ok());
        ASSERT_TRUE(engine().LoadScene("Keeper").ok());
        engine().RunFrame();
        ASSERT_TRUE(RewardedManager::Instance);
    }
    RewardedManager& keeper() { return *RewardedManager::Instance; }
    std::string Shown(const std::string& path) { return engine().Find(path)->Require<platform::Text>().text; }
    long Count(const std::string& line) {
        const auto& lines = engine().log().Lines();
        return std::count(lines.begin(), lines.end(), line);
    }

    FailingStore store_;
};

TEST_F(KeeperScreen, ARewardIsPaidThoughItsAlertCannotBeShown) {
    Open(true);
    keeper().index = 0;
    keeper().rewardAmount = 200;
    Preferences::Instance()->Cash(50);
    MaxSdkManager::OnRewardedVideoCompleted.Raise();
    EXPECT_EQ(Preferences::Instance()->Cash(), 250);
    EXPECT_EQ(Shown("/Keeper/Coins"), "250");
    const std::vector<std::string> errors = ErrorsOf(engine());
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr("payout alert"));
    EXPECT_THAT(errors[0], HasSubstr("has no panel above it"));
}

TEST_F(KeeperScreen, EverythingBoughtIsGrantedThoughTheAlertCannotBeShown) {
    Open(true);
    engine().Guard(&keeper(), "purchase", [this] { keeper().OnPurchasedEverything(); });
    for (int bus = 0; bus < 5; ++bus)
        EXPECT_EQ(store_.GetInt("BusLocked" + std::to_string(bus), 0), 1) << bus;
    EXPECT_EQ(Preferences::Instance()->Cash(), 1000);
    EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 10);
    EXPECT_EQ(Preferences::Instance()->UnlockAll(), 1);
    EXPECT_EQ(Preferences::Instance()->RemoveAds(), 1);
    EXPECT_FALSE(engine().Find("/Keeper/Offer/Button")->Require<platform::Button>().interactable);
    const std::vector<std::string> errors = ErrorsOf(engine());
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr("purchase alert"));
}

TEST_F(KeeperScreen, AFailedSaveIsToldOnScreenOnceForEachRunOfFailures) {
    Open(false);
    const std::string said = Preferences::kSaveFailedAlert;
    store_.failing = true;
    keeper().CoinsAdd(5);
    EXPECT_EQ(Shown("/Keeper/Panel/Banner/Message"), said);
    EXPECT_TRUE(engine().Find("/Keeper/Panel")->activeSelf());
    EXPECT_EQ(Shown("/Keeper/Coins"), "5") << "the coins stay in play";
    keeper().CoinsAdd(5);
    keeper().CoinsAdd(5);
    EXPECT_EQ(Count(said), 1) << "a run of failed saves is told once";

    store_.failing = false;
    keeper().CoinsAdd(5);
    EXPECT_EQ(Count(said), 1);
    store_.failing = true;
    keeper().CoinsAdd(5);
    EXPECT_EQ(Count(said), 2) << "a new run of failures after a good save is told again";
    EXPECT_EQ(Shown("/Keeper/Coins"), "25");
    EXPECT_THAT(ErrorsOf(engine()), ::testing::IsEmpty());
}

TEST_F(KeeperScreen, AFailedSaveOnAScreenWhoseBannerIsBrokenIsStillLoggedAndPlayGoesOn) {
    Open(true);
    store_.failing = true;
    engine().Guard(&keeper(), "coins", [this] { keeper().CoinsAdd(7); });
    EXPECT_EQ(Count(Preferences::kSaveFailedAlert), 1);
    EXPECT_EQ(Preferences::Instance()->Cash(), 7);
    EXPECT_EQ(Shown("/Keeper/Coins"), "7");
    const std::vector<std::string> errors = ErrorsOf(engine());
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr("save report"));
}

}  // namespace
