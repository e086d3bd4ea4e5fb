// The game played through the window's own loop as a player plays it: SDL events pushed onto the
// queue as the keyboard, the mouse and a controller make them, read frame by frame by the same
// PlayFrame the game runs, with the ads lasting as long as they do for a player. The window is
// offscreen and small: these tests are about the way in, the screenshot tests about the pixels.
// Skipped only where no OpenGL window can be opened at all.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "desktop/game_view.h"
#include "desktop/player_session.h"
#include "desktop/window.h"
#include "desktop/windowed_runs.h"
#include "engine/engine.h"
#include "overlay/ad_placeholders.h"
#include "overlay/screen_layout.h"
#include "profile/Preferences.h"
#include "setup/game_setup.h"

namespace {

class WindowPlay : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SetUpGame();
        try {
            window_ = std::make_unique<desktop::Window>("citybus play", glm::ivec2(640, 360));
        } catch (const desktop::NoWindow& e) {
            GTEST_SKIP() << "no OpenGL window: " << e.what();
        }
        engine_ = std::make_unique<platform::Engine>(platform::EngineSettings{});
        desktop::ShowAdsAsToAPlayer(*engine_);
        player_ = std::make_unique<desktop::PlayerSession>(std::filesystem::path(), engine_->log());
        view_ = std::make_unique<desktop::GameView>(*window_, CITYBUS_ASSETS_DIR, engine_->log());
    }

    void Load(const std::string& scene) {
        const platform::Status loaded = engine_->LoadScene(scene);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
    }
    void Frames(double seconds) {
        const double until = engine_->time() + seconds - platform::Engine::kTimeSlack;
        while (engine_->time() < until) ASSERT_TRUE(desktop::PlayFrame(*window_, *engine_, *player_, *view_));
    }
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    void Key(SDL_Scancode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = key;
        Push(e);
    }
    void Tap(SDL_Scancode key) {
        Key(key, true);
        Key(key, false);
        Frames(engine_->frameDuration());
    }
    void RightTrigger(Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        e.caxis.value = value;
        Push(e);
    }

    // The mouse moved to a point and clicked there, a frame for the press and one for the release.
    void ClickAt(glm::vec2 at) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(at.x);
        e.motion.y = static_cast<int>(at.y);
        Push(e);
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            e = {};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
            Push(e);
            Frames(engine_->frameDuration());
        }
    }
    // A click in the middle of the widget, where the overlay lays it out in the window.
    void Click(const std::string& path) {
        const platform::SceneObject* object = engine_->Find(path);
        ASSERT_NE(object, nullptr) << path;
        std::optional<glm::vec2> at;
        for (const overlay::LaidCanvas& canvas :
             overlay::LayOutScreen(*engine_, window_->drawableSize()).canvases)
            for (const overlay::LaidWidget& laid : canvas.widgets)
                if (laid.object == object) at = laid.rect.centre();
        ASSERT_TRUE(at) << path << " is not on screen";
        ClickAt(*at);
    }
    void PadButton(SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(button);
        Push(e);
    }

    // How a player closes an interstitial: its close button clicked, or the confirm key or
    // controller button, which do nothing before the close button shows.
    enum class Closing { Click, EnterKey, ControllerA };
    void Confirm(Closing how) {
        if (how == Closing::EnterKey) return Tap(SDL_SCANCODE_RETURN);
        PadButton(SDL_CONTROLLER_BUTTON_A, true);
        PadButton(SDL_CONTROLLER_BUTTON_A, false);
        Frames(engine_->frameDuration());
    }
    // A player waits out an interstitial up on screen until its close button shows, and closes it.
    void CloseAnyInterstitial(Closing how = Closing::Click) {
        const auto* ads = engine_->service<platform::AdService>();
        ASSERT_NE(ads, nullptr);
        if (!ads->fullScreen()) return;
        if (how != Closing::Click) {
            Confirm(how);
            ASSERT_NE(ads->fullScreen(), nullptr) << "closed before its close button showed";
        }
        // The service keeps its ads by value: each frame's is read afresh.
        for (int frame = 0; frame < 600 && !overlay::CloseButtonShown(*ads->fullScreen(), *engine_); ++frame)
            Frames(engine_->frameDuration());
        if (how == Closing::Click)
            ClickAt(overlay::CloseButtonRect(window_->drawableSize()).centre());
        else
            Confirm(how);
        ASSERT_EQ(ads->fullScreen(), nullptr) << "the interstitial was not closed";
    }

    // The frame as it stands, drawn once more and kept as a picture to look at.
    void Picture(const std::string& name) {
        view_->Draw(*engine_, *player_);
        const std::string failed =
            window_->SaveBackBuffer(std::filesystem::path(CITYBUS_WINDOW_PLAY_SHOTS) / (name + ".png"));
        EXPECT_EQ(failed, "");
        window_->Swap();
    }

    bool Live(const std::string& path) const {
        const platform::SceneObject* object = engine_->Find(path);
        return object && object->live();
    }
    const std::string& Scene() const { return engine_->activeSceneName(); }

    // From the main menu through the garage and the career's levels to a level, pictures of each
    // screen on the first way through.
    void ThroughTheMenusTo(const std::string& level, bool pictures) {
        const auto picture = [&](const std::string& name) {
            if (pictures) Picture(name);
        };
        Click("/Screen/PlayButton");
        Frames(1.2);
        ASSERT_EQ(Scene(), "Garage");
        picture("04_garage");
        Click("/Screen/SelectButton");
        Frames(1);
        ASSERT_EQ(Scene(), "ModeSelection");
        Frames(0.5);
        CloseAnyInterstitial();
        if (Live("/Screen/Instruction")) {
            picture("05_mode_selection_instruction");
            Click("/Screen/Instruction/CloseButton");
        }
        picture("06_mode_selection");
        Click("/Screen/CareerButton");
        Frames(1);
        ASSERT_EQ(Scene(), "LevelSelection");
        Frames(0.5);
        CloseAnyInterstitial();
        picture("07_level_selection");
        Click("/Screen/Levels/" + level);
        Frames(1);
        ASSERT_EQ(Scene(), "LoadingScene");
        picture("08_loading");
        Frames(1.8);
        ASSERT_EQ(Scene(), "Gameplay");
    }

    // The first career level from its start: the ticket sale skipped, the start screen and the
    // route taken in, keys up the street to the pick-up, the controller's trigger on to the drop,
    // the mouse on the door button; ends on the level-complete panel, its interstitial closed with
    // Enter.
    void PlayTheFirstCareerTrip() {
        Picture("09_level_start");
        CloseAnyInterstitial();
        Picture("10_ticket_sale");
        Click("/CutScene/TicketScreen/SkipButton");
        ASSERT_FALSE(Live("/CutScene/TicketScreen")) << "the ticket sale was not skipped";
        Picture("11_start_screen");
        Click("/StartScreen/StartButton");
        Picture("12_route");
        ASSERT_FALSE(Live("/StartScreen/bgPanel")) << "the start screen is still up";
        // Enter takes the route in, as its OK button would.
        Tap(SDL_SCANCODE_RETURN);
        ASSERT_FALSE(Live("/HUD/Instructionpanel"));

        Key(SDL_SCANCODE_W, true);
        Frames(8);
        Key(SDL_SCANCODE_W, false);
        Frames(0.1);
        ASSERT_TRUE(Live("/HUD/OpenDoorButton")) << "the bus did not stop in the pick-up zone";
        Picture("13_pick_up");
        Tap(SDL_SCANCODE_F);
        Frames(4);
        Picture("14_boarding");
        Frames(7);
        ASSERT_TRUE(Live("/HUD/ControlButtons")) << "the bus was not released after boarding";

        RightTrigger(32767);
        Frames(14);
        RightTrigger(0);
        Frames(0.1);
        ASSERT_TRUE(Live("/HUD/OpenDoorButton")) << "the bus did not stop in the drop zone";
        Picture("15_drop_off");
        ASSERT_FALSE(Live("/HUD/Instructionpanel")) << "the route panel came back over the drive";
        Click("/HUD/OpenDoorButton");
        ASSERT_FALSE(Live("/HUD/OpenDoorButton")) << "the click on the door button did not take";

        // The passengers get off, the level is cleared, the end shots, the panel.
        Frames(8);
        Picture("16_end_shots");
        Frames(10);
        ASSERT_TRUE(Live("/HUD/LevelcompletePanel"));
        Picture("17_level_complete_interstitial");
        CloseAnyInterstitial(Closing::EnterKey);
        Picture("18_level_complete");
        EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 2);
    }

    std::unique_ptr<desktop::Window> window_;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<desktop::PlayerSession> player_;
    std::unique_ptr<desktop::GameView> view_;
};

TEST_F(WindowPlay, TheWholeGameFromTheSplashToAClearedLevelAndOnToTheNext) {
    Load("Splash");
    Frames(1);
    Picture("01_splash");
    Frames(2);
    ASSERT_EQ(Scene(), "SplashAd");
    Picture("02_splash_ad");
    Frames(7.6);
    ASSERT_EQ(Scene(), "MainMenu");
    Frames(1);
    Picture("03_main_menu");

    ThroughTheMenusTo("Level1", true);
    if (HasFatalFailure()) return;
    ASSERT_EQ(Preferences::Instance()->Level(), 0);
    PlayTheFirstCareerTrip();
    if (HasFatalFailure()) return;

    Click("/HUD/LevelcompletePanel/HomeButton");
    Frames(1.5);
    ASSERT_EQ(Scene(), "MainMenu");
    Frames(1);
    ThroughTheMenusTo("Level2", false);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Preferences::Instance()->Level(), 1);
    CloseAnyInterstitial(Closing::ControllerA);
    EXPECT_TRUE(Live("/CutScene/TicketScreen")) << "the second level does not open with its ticket sale";
    Picture("20_second_level");
}

}  // namespace
