// The desktop's input on the gameplay scene, through constructed SDL events: keys drive the player
// vehicle and press the screen's buttons only when shown, Esc pauses and resumes, a controller's
// triggers and stick drive, clicks and touches press what the hit test finds or work the touch
// regions, and remapped keys take the place of the defaults.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "gameplay_fixture.h"
#include "input/desktop_input.h"
#include "sdl_test_events.h"
#include "services/ad_service.h"
#include "ui/widgets.h"
#include "vehicle/vehicle.h"

namespace {

using input::Action;
using input::DesktopInput;

constexpr glm::ivec2 kWindow{1280, 720};

SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, glm::vec2 window_point) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = window_point.x / kWindow.x;
    e.tfinger.y = window_point.y / kWindow.y;
    return e;
}

glm::vec2 CentreOf(input::TouchRegion region) {
    for (const input::RegionRect& rect : input::TouchRegions(kWindow))
        if (rect.region == region) return (rect.min + rect.max) * 0.5f;
    ADD_FAILURE() << "no such region";
    return {};
}

class DesktopInputTest : public GameplayRun {
protected:
    // Career level 0, its opening interstitial closed and its ticket sale skipped, and a frame for
    // the route panel to show: the pick-up stop is straight up the street.
    void SetUp() override {
        LoadGameplay(1, 0);
        engine().RunFrame();
        CloseTheAd();
        SkipIntro();
        engine().RunFrame();
    }
    // Enter takes the start screen that the skip brought back away.
    void CloseTheStartScreen() {
        Tap(SDL_SCANCODE_RETURN);
        engine().RunFrame();
    }
    // A player closes the interstitial that the game shows (at a level's start, a pause, a clear).
    void CloseTheAd() {
        platform::AdService& ads = platform::AdService::Of(engine());
        if (ads.fullScreen()) {
            EXPECT_TRUE(ads.CloseInterstitial());
        }
    }

    input::HandleResult Send(const SDL_Event& event) { return input_.Handle(event, engine(), kWindow); }
    void Tap(SDL_Scancode key) {
        Send(KeyEvent(key, true));
        Send(KeyEvent(key, false));
    }
    // Frames as the desktop loop runs them: the input's controls, then the engine's frame.
    void Run(double seconds) {
        const double until = engine().time() + seconds - platform::Engine::kTimeSlack;
        while (engine().time() < until) {
            input_.Apply(engine());
            engine().RunFrame();
        }
    }
    platform::Vehicle& Bus() {
        platform::Vehicle* bus = platform::Vehicle::ActivePlayerVehicle(engine());
        EXPECT_NE(bus, nullptr);
        return *bus;
    }
    bool Live(const char* path) {
        platform::SceneObject* object = engine().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object && object->live();
    }
    float Heading() {
        const glm::vec3 forward = Bus().object().transform().rotation() * glm::vec3(0, 0, 1);
        return std::atan2(forward.x, forward.z);
    }

    DesktopInput input_;
};

TEST_F(DesktopInputTest, HeldKeysDriveThePlayerVehicleAndLettingGoStopsTheThrottle) {
    Send(KeyEvent(SDL_SCANCODE_W, true));
    Run(2);
    const float under_throttle = Bus().speed();
    EXPECT_GT(under_throttle, 10);
    Send(KeyEvent(SDL_SCANCODE_W, false));
    Send(KeyEvent(SDL_SCANCODE_DOWN, true));
    Run(1);
    EXPECT_LT(Bus().speed(), under_throttle - 5);
    Send(KeyEvent(SDL_SCANCODE_DOWN, false));
}

TEST_F(DesktopInputTest, EventsComeThroughSDLsOwnQueue) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event down = KeyEvent(SDL_SCANCODE_W, true), pause = KeyEvent(SDL_SCANCODE_ESCAPE, true);
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    SDL_Event event;
    while (SDL_PollEvent(&event)) Send(event);
    Run(1);
    EXPECT_GT(Bus().speed(), 5);
    ASSERT_EQ(SDL_PushEvent(&pause), 1);
    bool pressed = false;
    while (SDL_PollEvent(&event)) pressed = Send(event).pressedButton || pressed;
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(Live("/HUD/LevelPausePanel"));
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(DesktopInputTest, SteeringKeysTurnTheBusTheirWay) {
    struct Case {
        SDL_Scancode key;
        float sign;  // of the heading's change: a right turn swings the nose from +z towards +x
    };
    for (const Case& c : {Case{SDL_SCANCODE_RIGHT, 1}, Case{SDL_SCANCODE_A, -1}}) {
        SetUp();
        Send(KeyEvent(SDL_SCANCODE_UP, true));
        Run(1);
        const float before = Heading();
        Send(KeyEvent(c.key, true));
        Run(1);
        EXPECT_GT(c.sign * (Heading() - before), 0.05f) << SDL_GetScancodeName(c.key);
        Send(KeyEvent(c.key, false));
        Send(KeyEvent(SDL_SCANCODE_UP, false));
    }
}

TEST_F(DesktopInputTest, IdleInputLeavesAScriptsControlsAlone) {
    Bus().SetThrottle(1);
    Run(2);
    EXPECT_GT(Bus().speed(), 10);
    // Once something was held, the vehicle takes this input's controls, and their release.
    Send(KeyEvent(SDL_SCANCODE_SPACE, true));
    Run(0.5);
    Send(KeyEvent(SDL_SCANCODE_SPACE, false));
    Run(2);
    EXPECT_LT(Bus().speed(), 10);
}

TEST_F(DesktopInputTest, AKeyTappedBetweenTwoFramesStillCountsForOne) {
    Bus().SetThrottle(1);
    Run(2);
    const float at_tap = Bus().speed();
    // Down and up before the next frame: the handbrake holds for that frame, and then the
    // released controls (no throttle) stay with the bus.
    Tap(SDL_SCANCODE_SPACE);
    Run(2);
    EXPECT_LT(Bus().speed(), at_tap);
}

TEST_F(DesktopInputTest, FPressesTheDoorButtonOnlyWhileItIsShown) {
    ASSERT_FALSE(Live("/HUD/OpenDoorButton"));
    EXPECT_FALSE(Send(KeyEvent(SDL_SCANCODE_F, true)).pressedButton);
    Send(KeyEvent(SDL_SCANCODE_F, false));

    Send(KeyEvent(SDL_SCANCODE_W, true));
    Run(8);
    Send(KeyEvent(SDL_SCANCODE_W, false));
    ASSERT_TRUE(Live("/HUD/OpenDoorButton")) << "the bus did not reach the pick-up stop";
    // A repeat of a held key is not another press.
    EXPECT_FALSE(Send(KeyEvent(SDL_SCANCODE_F, true, true)).pressedButton);
    EXPECT_TRUE(Live("/HUD/OpenDoorButton"));
    EXPECT_TRUE(Send(KeyEvent(SDL_SCANCODE_F, true)).pressedButton);
    EXPECT_FALSE(Live("/HUD/OpenDoorButton"));
}

TEST_F(DesktopInputTest, EscapePausesAndResumes) {
    ASSERT_FALSE(Live("/HUD/LevelPausePanel"));
    EXPECT_TRUE(Send(KeyEvent(SDL_SCANCODE_ESCAPE, true)).pressedButton);
    Send(KeyEvent(SDL_SCANCODE_ESCAPE, false));
    EXPECT_TRUE(Live("/HUD/LevelPausePanel"));
    EXPECT_EQ(GameManager::LevelCheck, 1);
    CloseTheAd();
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Live("/HUD/LevelPausePanel"));
    EXPECT_EQ(GameManager::LevelCheck, 0);
}

// A key presses only what a click could: nothing behind a full-screen ad, nothing on a panel its
// canvas group fades out altogether.
TEST_F(DesktopInputTest, KeysPressNoButtonThatTheScreenKeepsFromThePlayer) {
    platform::AdService& ads = platform::AdService::Of(engine());
    ads.PresentInterstitial();
    ASSERT_NE(ads.fullScreen(), nullptr);
    EXPECT_FALSE(Send(KeyEvent(SDL_SCANCODE_ESCAPE, true)).pressedButton);
    Send(KeyEvent(SDL_SCANCODE_ESCAPE, false));
    EXPECT_FALSE(Live("/HUD/LevelPausePanel")) << "paused behind the ad";
    CloseTheAd();

    CloseTheStartScreen();
    platform::SceneObject* route = engine().Find("/HUD/Instructionpanel");
    ASSERT_NE(route, nullptr);
    route->SetActive(true);
    route->Require<platform::CanvasGroup>().alpha = 0;
    EXPECT_FALSE(Send(KeyEvent(SDL_SCANCODE_RETURN, true)).pressedButton);
    Send(KeyEvent(SDL_SCANCODE_RETURN, false));
    EXPECT_TRUE(Live("/HUD/Instructionpanel")) << "the unseen route panel was closed";
    route->Require<platform::CanvasGroup>().alpha = 1;
    EXPECT_TRUE(Send(KeyEvent(SDL_SCANCODE_RETURN, true)).pressedButton);
    EXPECT_FALSE(Live("/HUD/Instructionpanel"));
}

// After a skip of the ticket sale, Enter takes the start screen in front away first, then the route.
TEST_F(DesktopInputTest, EnterClosesTheStartScreenThenTheRoutePanel) {
    ASSERT_TRUE(Live("/StartScreen/StartButton"));
    ASSERT_TRUE(Live("/HUD/Instructionpanel"));
    EXPECT_TRUE(Send(KeyEvent(SDL_SCANCODE_RETURN, true)).pressedButton);
    Send(KeyEvent(SDL_SCANCODE_RETURN, false));
    engine().RunFrame();
    EXPECT_FALSE(Live("/StartScreen/StartButton"));
    EXPECT_FALSE(Live("/StartScreen/bgPanel"));
    EXPECT_TRUE(Live("/HUD/Instructionpanel"));
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(Live("/HUD/Instructionpanel"));
}

TEST_F(DesktopInputTest, IndicatorKeysPressTheirButtons) {
    EXPECT_TRUE(Send(KeyEvent(SDL_SCANCODE_Q, true)).pressedButton);
    EXPECT_TRUE(Send(KeyEvent(SDL_SCANCODE_R, true)).pressedButton);
}

TEST_F(DesktopInputTest, WindowKeysAreReportedToTheLoopOncePerPress) {
    struct Case {
        SDL_Scancode key;
        bool fullscreen, mute;
    };
    for (const Case& c : {Case{SDL_SCANCODE_F11, true, false}, Case{SDL_SCANCODE_M, false, true}}) {
        SCOPED_TRACE(SDL_GetScancodeName(c.key));
        const input::HandleResult down = Send(KeyEvent(c.key, true));
        EXPECT_EQ(down.toggleFullscreen, c.fullscreen);
        EXPECT_EQ(down.toggleMute, c.mute);
        EXPECT_FALSE(down.pressedButton);
        for (const SDL_Event& e : {KeyEvent(c.key, true, true), KeyEvent(c.key, false)}) {
            const input::HandleResult later = Send(e);
            EXPECT_FALSE(later.toggleFullscreen || later.toggleMute);
        }
    }
}

TEST_F(DesktopInputTest, EngineKeyPressesTheEngineButtonOnceItIsShown) {
    const bool running = Bus().engineRunning;
    // The instruction is up and the engine button hidden: E does nothing yet.
    Tap(SDL_SCANCODE_E);
    EXPECT_EQ(Bus().engineRunning, running);
    CloseTheStartScreen();
    Tap(SDL_SCANCODE_RETURN);  // closes the instruction, which shows the engine button
    ASSERT_TRUE(Live("/HUD/StartEngineButton"));
    Tap(SDL_SCANCODE_E);
    EXPECT_EQ(Bus().engineRunning, !running);
}

TEST_F(DesktopInputTest, EngineKeyWorksTheBusItselfInASceneWithoutAnEngineButton) {
    NewRun();
    ASSERT_TRUE(engine().LoadScene("VehicleTest").ok());
    engine().RunFrame();
    const bool running = Bus().engineRunning;
    Tap(SDL_SCANCODE_E);
    EXPECT_EQ(Bus().engineRunning, !running);
    Tap(SDL_SCANCODE_E);
    EXPECT_EQ(Bus().engineRunning, running);
}

TEST_F(DesktopInputTest, ControllerTriggersAndStickDrive) {
    Send(AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    Run(1);
    EXPECT_GT(Bus().speed(), 5);
    const float before = Heading();
    Send(AxisEvent(SDL_CONTROLLER_AXIS_LEFTX, -32768));
    Run(1);
    EXPECT_LT(Heading() - before, -0.05f);  // full left
    Send(AxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 0));
    Send(AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
    const float rolling = Bus().speed();
    Send(AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
    Run(1);
    EXPECT_LT(Bus().speed(), rolling - 3);
}

TEST_F(DesktopInputTest, ControllerReadingsInsideTheirDeadZonesDoNothing) {
    Send(AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1000));
    Send(AxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 3000));
    const float before = Heading();
    Run(1);
    EXPECT_NEAR(Bus().speed(), 0, 0.5);
    EXPECT_NEAR(Heading(), before, 1e-4);
}

TEST_F(DesktopInputTest, AControllerThatCannotBeOpenedIsLeftOut) {
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 5;  // no such device
    Send(added);
    EXPECT_EQ(input_.openControllers(), 0);
}

TEST_F(DesktopInputTest, ControllerButtonsPressAndUnpluggingLetsGo) {
    EXPECT_TRUE(Send(PadButtonEvent(SDL_CONTROLLER_BUTTON_START, true)).pressedButton);
    EXPECT_TRUE(Live("/HUD/LevelPausePanel"));
    Send(PadButtonEvent(SDL_CONTROLLER_BUTTON_START, false));
    CloseTheAd();
    Send(PadButtonEvent(SDL_CONTROLLER_BUTTON_START, true));
    EXPECT_FALSE(Live("/HUD/LevelPausePanel"));

    Send(AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    Run(1);
    EXPECT_GT(Bus().speed(), 5);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 0;
    Send(removed);
    const float at_unplug = Bus().speed();
    Run(2);
    EXPECT_LT(Bus().speed(), at_unplug);
}

TEST_F(DesktopInputTest, AClickPressesTheButtonItWentDownAndCameUpOn) {
    auto* pause = engine().Find("/HUD/pauseBtn")->Get<platform::Button>();
    ASSERT_NE(pause, nullptr);
    // The hit test stands in for the widget layout: the pause button fills the top left corner.
    input_.SetButtonHitTest([&](platform::Engine&, glm::vec2 p, glm::ivec2) -> platform::Button* {
        return p.x < 100 && p.y < 100 ? pause : nullptr;
    });
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 50, 50));
    EXPECT_TRUE(input_.HoldsButton(*pause));
    EXPECT_FALSE(Send(MouseEvent(SDL_MOUSEBUTTONUP, 300, 50)).pressedButton);  // dragged off
    EXPECT_FALSE(input_.HoldsButton(*pause));
    EXPECT_FALSE(Live("/HUD/LevelPausePanel"));
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 50, 50));
    EXPECT_TRUE(Send(MouseEvent(SDL_MOUSEBUTTONUP, 60, 40)).pressedButton);
    EXPECT_TRUE(Live("/HUD/LevelPausePanel"));
}

TEST_F(DesktopInputTest, ThePointerFollowsTheMouseAndTheFirstTouchFromTheBottomLeft) {
    Send(MouseEvent(SDL_MOUSEMOTION, 200, 100));
    EXPECT_EQ(engine().pointerPosition(), glm::vec2(200, 620));
    Send(FingerEvent(SDL_FINGERDOWN, 7, {640, 360}));
    EXPECT_EQ(engine().pointerPosition(), glm::vec2(640, 360));
    Send(FingerEvent(SDL_FINGERDOWN, 8, {10, 10}));  // a second finger does not move it
    Send(FingerEvent(SDL_FINGERMOTION, 7, {700, 300}));
    EXPECT_EQ(engine().pointerPosition(), glm::vec2(700, 420));
}

TEST_F(DesktopInputTest, TouchingThePedalAndSteeringRegionsDrives) {
    ASSERT_TRUE(input_.TouchLayoutShown(engine()));
    Send(FingerEvent(SDL_FINGERDOWN, 1, CentreOf(input::TouchRegion::Throttle)));
    EXPECT_TRUE(input_.RegionHeld(input::TouchRegion::Throttle));
    Run(1);
    EXPECT_GT(Bus().speed(), 5);
    const float before = Heading();
    Send(FingerEvent(SDL_FINGERDOWN, 2, CentreOf(input::TouchRegion::SteerRight)));
    Run(1);
    EXPECT_GT(Heading() - before, 0.05f);
    // Sliding the first finger onto the brake brakes.
    Send(FingerEvent(SDL_FINGERUP, 2, CentreOf(input::TouchRegion::SteerRight)));
    Send(FingerEvent(SDL_FINGERMOTION, 1, CentreOf(input::TouchRegion::Brake)));
    EXPECT_FALSE(input_.RegionHeld(input::TouchRegion::Throttle));
    const float rolling = Bus().speed();
    Run(1);
    EXPECT_LT(Bus().speed(), rolling - 3);
}

TEST_F(DesktopInputTest, TheTouchRegionsWorkOnlyWhileTheDrivingControlsAreShown) {
    // A finger already on the accelerator lets go of it when the pause panel hides the controls.
    Send(FingerEvent(SDL_FINGERDOWN, 1, CentreOf(input::TouchRegion::Throttle)));
    Run(1);
    ASSERT_GT(Bus().speed(), 5);
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_FALSE(input_.TouchLayoutShown(engine()));
    const float at_pause = Bus().speed();
    Run(1);
    EXPECT_LT(Bus().speed(), at_pause);
    // A touch that starts while they are hidden holds nothing, even slid over a pedal.
    Send(FingerEvent(SDL_FINGERDOWN, 2, {640, 200}));
    Send(FingerEvent(SDL_FINGERMOTION, 2, CentreOf(input::TouchRegion::Brake)));
    EXPECT_FALSE(input_.RegionHeld(input::TouchRegion::Brake));
}

TEST_F(DesktopInputTest, ARemappedKeyTakesTheDefaultsPlace) {
    input::Bindings bindings = input::Bindings::Defaults();
    bindings.KeysOf(Action::Pause) = {SDL_SCANCODE_P};
    input_.SetBindings(bindings);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Live("/HUD/LevelPausePanel"));
    Tap(SDL_SCANCODE_P);
    EXPECT_TRUE(Live("/HUD/LevelPausePanel"));
}

TEST_F(DesktopInputTest, ACareerTripPlaysThroughKeysAControllerAndTheMouse) {
    // The hit test stands in for the widget layout: the open-door button below the screen's centre.
    auto* door = engine().Find("/HUD/OpenDoorButton")->Get<platform::Button>();
    ASSERT_NE(door, nullptr);
    input_.SetButtonHitTest([&](platform::Engine&, glm::vec2 p, glm::ivec2) -> platform::Button* {
        return std::abs(p.x - 640) < 120 && std::abs(p.y - 480) < 45 ? door : nullptr;
    });
    CloseTheStartScreen();

    // Keys up the street into the pick-up zone; F opens the door; the passengers board.
    Send(KeyEvent(SDL_SCANCODE_W, true));
    Run(8);
    Send(KeyEvent(SDL_SCANCODE_W, false));
    ASSERT_TRUE(Live("/HUD/OpenDoorButton"));
    EXPECT_TRUE(Send(KeyEvent(SDL_SCANCODE_F, true)).pressedButton);
    Send(KeyEvent(SDL_SCANCODE_F, false));
    Run(11);
    ASSERT_TRUE(Live("/HUD/ControlButtons")) << "the bus was not released after boarding";

    // The controller's trigger on to the drop zone; a click on the door button lets them off.
    Send(AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    Run(14);
    Send(AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
    ASSERT_TRUE(Live("/HUD/OpenDoorButton"));
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 640, 480));
    EXPECT_TRUE(Send(MouseEvent(SDL_MOUSEBUTTONUP, 640, 480)).pressedButton);

    // The clear, the end cutscene and the level-complete panel; Enter goes on to the next level.
    Run(18);
    ASSERT_TRUE(Live("/HUD/LevelcompletePanel"));
    EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 2);
    CloseTheAd();
    EXPECT_TRUE(Send(KeyEvent(SDL_SCANCODE_RETURN, true)).pressedButton);
    EXPECT_EQ(Preferences::Instance()->Level(), 1);
}

}  // namespace
