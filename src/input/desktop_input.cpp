/*
 * Turns SDL events into button presses and driving state, and hands the driving state to the
 * player's vehicle. Handle takes one event at a time: keys and controller buttons go through
 * Trigger, axes are stored as readings, and the mouse and fingers are tracked as pointers from
 * press to release. Button presses act at once inside Handle, while driving input is only
 * recorded. Apply then merges the held actions, axis readings and touched regions and moves the
 * steering by one frame's duration, so it needs one call a frame, after that frame's events.
 */
#include "input/desktop_input.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/engine.h"
#include "input/button_press.h"
#include "ui/widgets.h"
#include "vehicle/vehicle.h"

namespace input {

namespace {

// The scene object whose live state decides whether the touch layout responds; the name has to
// match the scene's exactly.
constexpr std::string_view kDrivingControls = "ControllerBtn";

// An axis reading past its dead zone, rescaled so the first travel beyond it reads near 0.
float PastDeadZone(float value, float dead_zone) {
    // With a dead zone of 0.2, a value of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -0.6 gives -0.5.
    // The dead zone must stay below 1, or the division breaks down.
    const float size = std::abs(value);
    if (size <= dead_zone) return 0;
    return std::copysign(std::min(1.0f, (size - dead_zone) / (1 - dead_zone)), value);
}

// Depth first, the object itself before its children, so the first match in scene order wins;
// nullptr when the name is nowhere below.
platform::SceneObject* FindNamed(platform::SceneObject& object, std::string_view name) {
    if (object.name() == name) return &object;
    for (const auto& child : object.children())
        if (platform::SceneObject* found = FindNamed(*child, name)) return found;
    return nullptr;
}

// The actions bound to a key or button, in table order.
template <typename T>
std::vector<Action> ActionsOf(const std::array<std::vector<T>, kActionCount>& bound, T input) {
    std::vector<Action> actions;
    for (int a = 0; a < kActionCount; ++a)
        if (std::find(bound[a].begin(), bound[a].end(), input) != bound[a].end())
            actions.push_back(static_cast<Action>(a));
    return actions;
}

}  // namespace

// The hit test may be left empty: no pointer then lands on a button, and a press can only reach
// the touch layout.
DesktopInput::DesktopInput(Bindings bindings, ButtonHitTest button_at)
    : bindings_(std::move(bindings)), buttonAt_(std::move(button_at)) {}

// Each entry of the map owns one open controller handle, closed here or when its device is
// removed.
DesktopInput::~DesktopInput() {
    for (const auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

// Holds are dropped with the old bindings: the release of a key that is no longer bound would not
// find its action, which would then stay held.
void DesktopInput::SetBindings(Bindings bindings) {
    bindings_ = std::move(bindings);
    keyHeld_ = {};
    padHeld_ = {};
    tapped_ = {};
}

HandleResult DesktopInput::Handle(const SDL_Event& event, platform::Engine& engine, glm::ivec2 window) {
    const glm::vec2 size(window);
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return Key(event.key.keysym.scancode, event.type == SDL_KEYDOWN, event.key.repeat != 0, engine);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return ControllerButton(static_cast<SDL_GameControllerButton>(event.cbutton.button),
                                    event.type == SDL_CONTROLLERBUTTONDOWN, engine);
        case SDL_CONTROLLERAXISMOTION:
            Axis(static_cast<SDL_GameControllerAxis>(event.caxis.axis), event.caxis.value);
            return {};
        case SDL_CONTROLLERDEVICEADDED:
            AddController(event.cdevice.which);
            return {};
        case SDL_CONTROLLERDEVICEREMOVED:
            RemoveController(event.cdevice.which);
            return {};
        // Touches come as fingers; the mouse events SDL makes from them would count them twice.
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return {};
            SetPointer(engine, {event.motion.x, event.motion.y}, window);
            PointerMove(kMouse, {event.motion.x, event.motion.y}, window);
            return {};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return {};
            const glm::vec2 point{event.button.x, event.button.y};
            SetPointer(engine, point, window);
            return event.type == SDL_MOUSEBUTTONDOWN ? PointerDown(kMouse, point, engine, window)
                                                     : PointerUp(kMouse, point, engine, window);
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so 0.5 across a window 1280
            // wide becomes 640, the same pixels the mouse uses.
            const glm::vec2 point{event.tfinger.x * size.x, event.tfinger.y * size.y};
            const SDL_FingerID finger = event.tfinger.fingerId;
            // The pointer follows the first touch, from its press to its release.
            if (event.type == SDL_FINGERDOWN && !leadFinger_) leadFinger_ = finger;
            if (leadFinger_ == finger) SetPointer(engine, point, window);
            if (event.type == SDL_FINGERDOWN) return PointerDown(finger, point, engine, window);
            if (event.type == SDL_FINGERUP) {
                // Given up only after the release position has reached the engine. Other fingers
                // still down do not take over the lead; the next finger to go down does.
                if (leadFinger_ == finger) leadFinger_.reset();
                return PointerUp(finger, point, engine, window);
            }
            PointerMove(finger, point, window);
            return {};
        }
        default:
            return {};
    }
}

HandleResult DesktopInput::Key(SDL_Scancode key, bool down, bool repeat, platform::Engine& engine) {
    // Key repeats are dropped, or a key kept down would press its on-screen button again and
    // again.
    if (repeat) return {};
    return Trigger(ActionsOf(bindings_.keys, key), down, keyHeld_, engine);
}

HandleResult DesktopInput::ControllerButton(SDL_GameControllerButton button, bool down,
                                            platform::Engine& engine) {
    // Controller holds are kept apart from key holds, so letting go of one device does not release
    // what the other still holds.
    return Trigger(ActionsOf(bindings_.buttons, button), down, padHeld_, engine);
}

// One input may be bound to several actions, and they are handled in table order. Releases matter
// only to driving actions; the other kinds act on the press alone.
HandleResult DesktopInput::Trigger(const std::vector<Action>& actions, bool down,
                                   std::array<bool, kActionCount>& held, platform::Engine& engine) {
    HandleResult result;
    for (const Action action : actions) {
        const int i = static_cast<int>(action);
        switch (InfoOf(action).kind) {
            case ActionKind::Driving:
                held[i] = down;
                // Remembers the press until the next Apply, so a tap that begins and ends between
                // two calls still counts for one frame.
                tapped_[i] = tapped_[i] || down;
                break;
            case ActionKind::Button:
                // One press presses one button.
                if (down && !result.pressedButton) result.pressedButton = Press(action, engine);
                // Set even when no button took the press, or when an earlier action did, as with
                // an input bound to both Door and Confirm.
                result.confirmed = result.confirmed || (down && action == Action::Confirm);
                break;
            case ActionKind::Window:
                if (!down) break;
                if (action == Action::Fullscreen) result.toggleFullscreen = true;
                if (action == Action::Mute) result.toggleMute = true;
                break;
        }
    }
    return result;
}

// Returns true only when an on-screen button took the press. Starting the engine directly still
// returns false, so another action on the same input may go on to press its button.
bool DesktopInput::Press(Action action, platform::Engine& engine) {
    const ActionInfo& info = InfoOf(action);
    if (PressButtonCalling(engine, info.calls)) return true;
    // A scene without an engine button (a test track) still starts and stops its bus.
    if (action == Action::Engine && !AnyButtonCalls(engine, info.calls.front()))
        if (platform::Vehicle* bus = platform::Vehicle::ActivePlayerVehicle(engine)) bus->ToggleEngine();
    return false;
}

void DesktopInput::Axis(SDL_GameControllerAxis axis, Sint16 value) {
    // The lowest reading, -32768, divides to slightly below -1, hence the limit.
    const float reading = std::max(-1.0f, static_cast<float>(value) / 32767.0f);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            padThrottle_ = PastDeadZone(reading, kTriggerDeadZone);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            padBrake_ = PastDeadZone(reading, kTriggerDeadZone);
            break;
        case SDL_CONTROLLER_AXIS_LEFTX:
            padSteer_ = PastDeadZone(reading, kStickDeadZone);
            break;
        default:
            break;
    }
}

void DesktopInput::AddController(int device_index) {
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller) return;
    // The added event carries a device index but the removed event carries an instance id, so
    // controllers are stored under the id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // If the controller is already in the map, this extra open is closed again, leaving one open
    // for the one close later.
    if (!controllers_.emplace(id, controller).second) SDL_GameControllerClose(controller);
}

void DesktopInput::RemoveController(SDL_JoystickID id) {
    const auto it = controllers_.find(id);
    if (it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
    }
    // Whatever the unplugged controller held is let go.
    padHeld_ = {};
    padThrottle_ = padBrake_ = padSteer_ = 0;
}

// Flips the height: in a window 720 high, a point 700 from the top is passed on as 20 from the
// bottom.
void DesktopInput::SetPointer(platform::Engine& engine, glm::vec2 point, glm::ivec2 window) const {
    // The engine's pointer counts from the bottom left, as the screen's widgets do.
    engine.SetPointerPosition({point.x, static_cast<float>(window.y) - point.y});
}

// A button under the point wins over the touch layout. Nothing is clicked yet, as the click waits
// for the release. A pointer that hits neither is stored too, and sliding onto a pedal later does
// not make it one of the layout's.
HandleResult DesktopInput::PointerDown(SDL_FingerID id, glm::vec2 point, platform::Engine& engine,
                                       glm::ivec2 window) {
    Pointer pointer;
    if (platform::Button* button = buttonAt_ ? buttonAt_(engine, point, window) : nullptr) {
        pointer.button = button->Self<platform::Button>();
        PressDownAreaOf(engine, *button);
    } else if (TouchLayoutShown(engine))
        pointer = {{}, true, RegionAt(point, window)};
    pointers_[id] = pointer;
    return {};
}

void DesktopInput::PointerMove(SDL_FingerID id, glm::vec2 point, glm::ivec2 window) {
    // A mouse moving with no button down has no entry here and is ignored.
    const auto it = pointers_.find(id);
    // A finger slides from one pedal to the other, or off them.
    if (it != pointers_.end() && it->second.inLayout) it->second.region = RegionAt(point, window);
}

HandleResult DesktopInput::PointerUp(SDL_FingerID id, glm::vec2 point, platform::Engine& engine,
                                     glm::ivec2 window) {
    const auto it = pointers_.find(id);
    if (it == pointers_.end()) return {};
    // The shared pointer keeps the button alive through the calls below; it is null if the pointer
    // went down elsewhere or the button has since been destroyed.
    const std::shared_ptr<platform::Button> went_down_on = it->second.button.lock();
    pointers_.erase(it);
    // The touch area hears of the release wherever the pointer ends up, so it is not left pressed.
    // The click needs the same button to be under the point still, so sliding off cancels it.
    if (went_down_on) ReleaseAreaOf(engine, *went_down_on);
    if (!went_down_on || !buttonAt_ || buttonAt_(engine, point, window) != went_down_on.get()) return {};
    HandleResult result;
    result.pressedButton = PressButton(engine, *went_down_on);
    return result;
}

// Needs an active player vehicle, and driving controls that are live if the scene has them. The
// search through the scene runs once per scene load, and its result is kept for later calls.
bool DesktopInput::TouchLayoutShown(platform::Engine& engine) {
    if (controlsLoad_ != engine.sceneLoads()) {
        controlsLoad_ = engine.sceneLoads();
        controls_ = {};
        for (platform::SceneObject* root : engine.Roots())
            if (platform::SceneObject* found = FindNamed(*root, kDrivingControls)) {
                controls_ = platform::ObjectRef(*found);
                break;
            }
        // Remembers that the controls existed at the load. A scene without them shows the layout
        // whenever there is a vehicle, while one whose controls were destroyed later does not.
        controlsInScene_ = static_cast<bool>(controls_);
    }
    if (!platform::Vehicle::ActivePlayerVehicle(engine)) return false;
    if (!controlsInScene_) return true;
    const platform::SceneObject* controls = controls_.get();
    return controls && controls->live();
}

bool DesktopInput::RegionHeld(TouchRegion region) const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [&](const auto& entry) { return entry.second.region == region; });
}

// A destroyed button locks to null, which never equals the address asked about.
bool DesktopInput::HoldsButton(const platform::Button& button) const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [&](const auto& entry) { return entry.second.button.lock().get() == &button; });
}

void DesktopInput::Apply(platform::Engine& engine) {
    const auto held = [&](Action a) {
        const int i = static_cast<int>(a);
        return keyHeld_[i] || padHeld_[i] || tapped_[i];
    };
    // A finger left on a pedal does nothing once the driving controls are hidden (a stop, a panel).
    const bool layout = TouchLayoutShown(engine);
    const auto touched = [&](TouchRegion region) { return layout && RegionHeld(region); };
    const float left = held(Action::SteerLeft) || touched(TouchRegion::SteerLeft) ? 1.0f : 0.0f;
    const float right = held(Action::SteerRight) || touched(TouchRegion::SteerRight) ? 1.0f : 0.0f;
    // Holding both sides gives 0, so the wheel goes back to the centre.
    const float target = right - left;
    // Towards the held side at the steering rate, back to the centre at the return rate.
    const float seconds = static_cast<float>(engine.frameDuration());
    // Turning against the current lock counts as returning: at 0.5 with the left held, the wheel
    // moves at the return rate until it reaches or passes the centre, then at the steering rate.
    const bool returning = target == 0 || (wheel_ != 0 && std::signbit(target) != std::signbit(wheel_));
    const float step = seconds / (returning ? kReturnSeconds : kSteerSeconds);
    // Stops at the target instead of overshooting: at 0.05 with a step of 0.1 and a target of 0,
    // the wheel lands on 0, not -0.05.
    wheel_ = wheel_ < target ? std::min(target, wheel_ + step) : std::max(target, wheel_ - step);

    // The strongest source wins and they do not add up: a held key gives 1 whatever the trigger
    // reads.
    const float throttle = std::max(
        {held(Action::Throttle) ? 1.0f : 0.0f, padThrottle_, touched(TouchRegion::Throttle) ? 1.0f : 0.0f});
    const float brake =
        std::max({held(Action::Brake) ? 1.0f : 0.0f, padBrake_, touched(TouchRegion::Brake) ? 1.0f : 0.0f});
    // The stick is added directly, without the gradual turn of the keys; 0.7 from the wheel and
    // 0.6 from the stick are limited to 1.
    const float steer = std::clamp(wheel_ + padSteer_, -1.0f, 1.0f);
    const bool handbrake = held(Action::Handbrake);
    // Cleared before the early returns below, so a tap does not carry over into a later frame.
    tapped_ = {};

    const bool driving = throttle > 0 || brake > 0 || steer != 0 || handbrake;
    // The first frame without input still goes through, so that zeros replace the last values on
    // the vehicle. After that the vehicle is left alone, and other code can drive it without being
    // overwritten.
    if (!driving && !driving_) return;
    driving_ = driving;
    platform::Vehicle* bus = platform::Vehicle::ActivePlayerVehicle(engine);
    if (!bus) return;
    bus->SetThrottle(throttle);
    bus->SetBrake(brake);
    bus->SetSteer(steer);
    bus->SetHandbrake(handbrake);
}

}  // namespace input
