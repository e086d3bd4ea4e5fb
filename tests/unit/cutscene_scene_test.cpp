// The shipped gameplay scene's ticket-sale cutscene as its controller needs it: the limits its
// tables, shots and ticket people must hold, its wiring to the driving camera, controls and skip
// button, and the level's reward amount it gives the coins and the turn-signal checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "cutscenes/ScriptCutscen.h"
#include "cutscenes/Walk.h"
#include "engine/binding_call.h"
#include "engine/engine.h"
#include "gameplay_fixture.h"
#include "level_objects/DestroyCanvas.h"
#include "level_play/GameManager.h"
#include "menus/GameModeSelection.h"
#include "profile/Preferences.h"
#include "setup/game_setup.h"
#include "ui/widgets.h"
#include "vehicle/trailing_camera.h"

namespace {

using platform::SceneObject;

// A fresh run; Load puts the gameplay scene in it, before its first frame.
class CutsceneScene : public GameplayRun {
protected:
    void SetUp() override { NewRun(); }

    void Load() {
        LoadGameplay(GameMode::Career, 0);
        if (HasFatalFailure()) return;
        // Look among objects that are not live too: a check that finds the cutscene off still
        // reads its wiring.
        cutscene_ = engine_->FindComponent<ScriptCutscen>(true);
        ASSERT_NE(cutscene_, nullptr);
    }

    // Whether the object is the cutscene's own or below it, so it goes off with the cutscene.
    bool InCutscene(const SceneObject& object) const {
        for (const SceneObject* o = &object; o; o = o->parent())
            if (o == &cutscene_->object()) return true;
        return false;
    }

    ScriptCutscen* cutscene_ = nullptr;
};

TEST_F(CutsceneScene, OpensTheLevelAndIsTheOneTheLevelControllerNames) {
    Load();
    EXPECT_EQ(ScriptCutscen::Instance.get(), cutscene_);
    EXPECT_TRUE(cutscene_->object().live()) << "the level does not open with its ticket sale";
    EXPECT_EQ(manager_->CutScene.get(), &cutscene_->object());
}

TEST_F(CutsceneScene, ShotsAndTicketTablesCoverEveryLevel) {
    Load();
    const ScriptCutscen& c = *cutscene_;
    EXPECT_GE(c.Pos.size(), 3u);
    EXPECT_GE(c.rot.size(), 3u);
    const std::size_t levels = manager_->LevelThings.size();
    EXPECT_GE(c.price.size(), levels);
    EXPECT_GE(c.Route.size(), levels);
    EXPECT_GE(c.Capacity.size(), levels);
    EXPECT_GE(c.DriverRating.size(), levels);
    for (std::size_t l = 0; l < c.price.size(); ++l) EXPECT_GT(c.price[l], 0) << "price[" << l << "]";
    for (const auto* text : {&c.priceText, &c.RouteText, &c.CapacityText, &c.DriverRatingText})
        EXPECT_TRUE(*text) << "a ticket panel figure names no text widget";
}

TEST_F(CutsceneScene, CamerasControlsAndTheStartScreenAreWiredForBothHandOvers) {
    Load();
    const ScriptCutscen& c = *cutscene_;
    ASSERT_TRUE(c.Cam);
    // Created at Pos[0] as a world position, shot 1 glides to it as a local one: the same without a parent.
    EXPECT_EQ(c.Cam->parent(), nullptr);
    EXPECT_FALSE(c.Cam->activeSelf());
    ASSERT_TRUE(c.DriveCamera);
    EXPECT_NE(c.DriveCamera->Get<platform::TrailingCamera>(), nullptr)
        << "the driving camera has no controller";
    EXPECT_FALSE(InCutscene(*c.DriveCamera));
    ASSERT_TRUE(c.Controls);
    EXPECT_EQ(c.Controls.get(), manager_->ControlButtons.get());
    // A skip shows them once the cutscene is off, so they stand outside it.
    for (const auto* shown : {&c.StartButton, &c.bgPanel}) {
        ASSERT_TRUE(*shown);
        EXPECT_FALSE(InCutscene(**shown)) << (*shown)->path();
    }
}

TEST_F(CutsceneScene, EveryTicketPersonWalksAndPaysBeforeTheLastHandsOver) {
    Load();
    const ScriptCutscen& c = *cutscene_;
    ASSERT_GE(c.TicketPeople.size(), 3u);
    float last_end = 0;
    float latest_end = 0;
    float latest_payment = 0;
    for (std::size_t i = 0; i < c.TicketPeople.size(); ++i) {
        const std::string at = "TicketPeople[" + std::to_string(i) + "]";
        const SceneObject* person = c.TicketPeople[i].get();
        ASSERT_NE(person, nullptr) << at;
        const Walk* walk = person->Get<Walk>();
        ASSERT_NE(walk, nullptr) << at;
        EXPECT_FALSE(walk->enabled()) << at << " walks before shot 3 is over";
        EXPECT_NE(person->Get<platform::Animator>(), nullptr) << at;
        ASSERT_TRUE(walk->CurrencyCanvas) << at;
        // Its pop-up shows the payment and goes, as the game's other reward pop-ups do.
        const auto* popup = walk->CurrencyCanvas.prototype()->Get<DestroyCanvas>();
        ASSERT_NE(popup, nullptr) << at << ": its pop-up never goes";
        EXPECT_GT(popup->Delay, 0) << at;
        EXPECT_TRUE(popup->CurrencyText) << at << ": its pop-up shows no amount";
        EXPECT_TRUE(walk->DesPoint1) << at;
        EXPECT_TRUE(walk->Despoint2) << at;
        // Inside the cutscene, a person stops with a skip and never pays after it.
        EXPECT_TRUE(InCutscene(*person)) << at;
        const bool last = i + 1 == c.TicketPeople.size();
        EXPECT_EQ(walk->islast, last) << at << ": only the last person hands over";
        // Each reaches the till before paying and its exit before its end.
        EXPECT_GE(walk->delay2, 3) << at;
        EXPECT_GE(walk->delay4, 5) << at;
        const float payment = walk->delay1 + walk->delay2;
        const float end = payment + walk->delay3 + walk->delay4;
        latest_payment = std::max(latest_payment, payment);
        latest_end = std::max(latest_end, end);
        if (last) last_end = end;
    }
    // The hand-over switches the people off with the cutscene: nobody may still be on the way.
    EXPECT_EQ(last_end, latest_end) << "someone finishes after the last person";
    EXPECT_LT(latest_payment, last_end);
}

TEST_F(CutsceneScene, TheSkipButtonCallsThisCutscenesSkip) {
    Load();
    bool found = false;
    std::vector<const SceneObject*> objects{&cutscene_->object()};
    for (std::size_t k = 0; k < objects.size(); ++k) {
        if (const auto* button = objects[k]->Get<platform::Button>())
            for (const platform::ClickBinding& binding : button->onClick)
                if (binding.operation == "Skip") {
                    found = true;
                    EXPECT_EQ(binding.object.get(), &cutscene_->object());
                    EXPECT_EQ(binding.component, "ScriptCutscen");
                    EXPECT_EQ(platform::BindingProblem(binding), "");
                }
        for (const auto& child : objects[k]->children()) objects.push_back(child.get());
    }
    EXPECT_TRUE(found) << "no button of the cutscene calls Skip";
}

TEST_F(CutsceneScene, TheRewardIsThePriceOfTheLevelAndNoneWithoutACutscene) {
    // No cutscene created yet in this run: nothing, and one line says so.
    EXPECT_EQ(ScriptCutscen::LevelReward(), 0);
    EXPECT_EQ(engine_->log().Lines(),
              std::vector<std::string>{
                  "No ticket-sale cutscene was created in this run: the level's reward is 0 coins"});

    Load();
    engine_->log().Clear();
    for (std::size_t l = 0; l < cutscene_->price.size(); ++l) {
        Preferences::Instance()->Level(static_cast<int>(l));
        EXPECT_EQ(ScriptCutscen::LevelReward(), cutscene_->price[l]) << "level " << l;
    }
    EXPECT_TRUE(engine_->log().Lines().empty());
    for (const int outside : {-1, static_cast<int>(cutscene_->price.size())}) {
        Preferences::Instance()->Level(outside);
        EXPECT_THROW(ScriptCutscen::LevelReward(), platform::GameError) << "level " << outside;
    }
}

}  // namespace
