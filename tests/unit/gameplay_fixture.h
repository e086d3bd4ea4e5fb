#pragma once
// A fresh run of the game with the gameplay scene loaded for a mode and a stored level, before its
// first frame: the start of every test that checks the shipped gameplay scene.

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "level_play/GameManager.h"
#include "menus/GameModeSelection.h"
#include "profile/Preferences.h"
#include "setup/game_setup.h"
#include "ui/widgets.h"

class GameplayRun : public ::testing::Test {
protected:
    // A new run, the mode and level stored, and the gameplay scene loaded; fails the test when the
    // scene or its level controller is missing.
    void LoadGameplay(int mode, int level, unsigned long long seed = 1) {
        NewRun(seed);
        GameModeSelection::mode = mode;
        Preferences::Instance()->Level(level);
        const platform::Status loaded = engine_->LoadScene("Gameplay");
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        manager_ = engine_->FindComponent<GameManager>();
        ASSERT_NE(manager_, nullptr);
    }

    // A new engine with no scene: a new run, statics back at their start values.
    void NewRun(unsigned long long seed = 1) {
        SetUpGame();
        platform::Types().ResetAllStatics();
        engine_.reset();
        manager_ = nullptr;
        platform::EngineSettings settings;
        settings.seed = seed;
        engine_ = std::make_unique<platform::Engine>(settings);
    }

    // Presses the intro cutscene's skip button as the player would, after the scene's first frame:
    // driving takes over at once. Fails the test when the button is missing or refuses the press.
    void SkipIntro() {
        platform::SceneObject* skip = engine_->Find("/CutScene/TicketScreen/SkipButton");
        ASSERT_NE(skip, nullptr) << "no skip button in the intro cutscene";
        ASSERT_NE(skip->Get<platform::Button>(), nullptr);
        EXPECT_EQ(skip->Get<platform::Button>()->Press(), "");
    }

    GameManager& manager() { return *manager_; }
    platform::Engine& engine() { return *engine_; }

    std::unique_ptr<platform::Engine> engine_;
    GameManager* manager_ = nullptr;
};
