#pragma once
// The desktop's input: keyboard, mouse, touch and game controllers turned into the player
// vehicle's pedals and steering and into presses of the screen's buttons. The loop hands it every
// SDL event (Handle) and, once a frame before the engine's frame, lets it set the controls (Apply).
//
// Driving: the pedals and steering of the keys, controllers and touch regions are combined (the
// strongest pedal wins; steering adds up, within full lock). The vehicle is told only while some
// input drives it and once more when the last is let go, so a script driving the bus is left alone.
// Keys steer gradually, as a hand turns a wheel; a controller's stick steers as it stands.
//
// Buttons: a key or controller button presses the screen button its action names (actions.h); a
// click or a touch presses the button under it, found by the hit-test function, when it is let
// go over the same button. Elsewhere a touch in the driving screen works the touch regions.

#include <SDL.h>

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>

#include "engine/ref.h"
#include "input/actions.h"
#include "input/settings.h"
#include "input/touch_layout.h"

namespace platform {
class Button;
class Engine;
}  // namespace platform

namespace input {

// The button a click at a window point (pixels from the top left) would press, or nullptr.
using ButtonHitTest = std::function<platform::Button*(platform::Engine& engine, glm::vec2 window_point,
                                                      glm::ivec2 window_size)>;

// What an event asks of the loop, besides what the input did itself.
struct HandleResult {
    bool pressedButton = false;  // a screen button took a press: the loop may click
    bool toggleFullscreen = false;
    bool toggleMute = false;  // the loop flips the settings' mute and saves them
    // The confirm action went down: over a full-screen ad whose close button shows, the loop
    // closes the ad with it, so a keyboard or a controller need not wait the ad out.
    bool confirmed = false;
};

class DesktopInput {
public:
    // Full steering lock is reached from the centre in this many seconds of a held key...
    static constexpr float kSteerSeconds = 0.35f;
    // ... and let go, the wheel comes back in this many.
    static constexpr float kReturnSeconds = 0.2f;
    // Stick and trigger travel taken as rest.
    static constexpr float kStickDeadZone = 0.12f;
    static constexpr float kTriggerDeadZone = 0.05f;

    explicit DesktopInput(Bindings bindings = Bindings::Defaults(), ButtonHitTest button_at = {});
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    void SetBindings(Bindings bindings);
    void SetButtonHitTest(ButtonHitTest button_at) { buttonAt_ = std::move(button_at); }

    HandleResult Handle(const SDL_Event& event, platform::Engine& engine, glm::ivec2 window_size);
    // Once a frame: the player vehicle's pedals and steering from what is held now.
    void Apply(platform::Engine& engine);

    // Whether the touch regions work and are drawn: in the driving screen, whose controls the
    // scene's "ControllerBtn" shows; in a scene without one, while there is a player vehicle.
    bool TouchLayoutShown(platform::Engine& engine);
    bool RegionHeld(TouchRegion region) const;
    // Whether a held mouse button or finger went down on this button: the button's pressed look.
    bool HoldsButton(const platform::Button& button) const;
    int openControllers() const { return static_cast<int>(controllers_.size()); }

private:
    // A mouse button or a finger held down: on the button it went down on, or in the touch layout
    // (over one of its regions or between them), or on neither.
    struct Pointer {
        std::weak_ptr<platform::Button> button;
        bool inLayout = false;
        TouchRegion region = TouchRegion::None;
    };
    static constexpr SDL_FingerID kMouse = -1;

    HandleResult Key(SDL_Scancode key, bool down, bool repeat, platform::Engine& engine);
    HandleResult ControllerButton(SDL_GameControllerButton button, bool down, platform::Engine& engine);
    void Axis(SDL_GameControllerAxis axis, Sint16 value);
    // The held actions of a press set; the first press action that takes the press, in table order.
    HandleResult Trigger(const std::vector<Action>& actions, bool down, std::array<bool, kActionCount>& held,
                         platform::Engine& engine);
    // Press what the action names; whether a screen button took the press.
    bool Press(Action action, platform::Engine& engine);
    HandleResult PointerDown(SDL_FingerID id, glm::vec2 point, platform::Engine& engine, glm::ivec2 window);
    void PointerMove(SDL_FingerID id, glm::vec2 point, glm::ivec2 window);
    HandleResult PointerUp(SDL_FingerID id, glm::vec2 point, platform::Engine& engine, glm::ivec2 window);
    void SetPointer(platform::Engine& engine, glm::vec2 point, glm::ivec2 window) const;
    void AddController(int device_index);
    void RemoveController(SDL_JoystickID id);

    Bindings bindings_;
    ButtonHitTest buttonAt_;
    std::array<bool, kActionCount> keyHeld_{};
    std::array<bool, kActionCount> padHeld_{};
    // Went down since the last Apply: a tap shorter than a frame still counts for one.
    std::array<bool, kActionCount> tapped_{};
    float padThrottle_ = 0, padBrake_ = 0, padSteer_ = 0;
    float wheel_ = 0;       // where the keys and touch regions have turned the steering to
    bool driving_ = false;  // the vehicle was told some input last frame
    std::map<SDL_FingerID, Pointer> pointers_;
    std::optional<SDL_FingerID> leadFinger_;  // the touch the engine's pointer follows
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    // The driving screen's controls of the scene loaded, looked up once a scene load.
    long long controlsLoad_ = -1;
    platform::ObjectRef controls_;
    bool controlsInScene_ = false;
};

}  // namespace input
