#pragma once
// What the player can do with keys and controller buttons, and the keys and buttons each starts
// with. Driving actions are held (the pedals, the steering, the handbrake); button actions press a
// button on screen by what the button calls, so a key works exactly when its button could be
// clicked: shown, live and interactable; window actions (fullscreen, mute) are the loop's.

#include <SDL.h>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace input {

enum class Action {
    Throttle,
    Brake,
    SteerLeft,
    SteerRight,
    Handbrake,
    Engine,
    Door,
    LeftIndicator,
    RightIndicator,
    Pause,
    Confirm,
    Replay,
    Home,
    Refuel,
    GiveUp,
    Reward,
    Fullscreen,
    Mute,
};
constexpr int kActionCount = 18;

enum class ActionKind { Driving, Button, Window };

// An operation a button's click calls: the component's type name and the operation's name.
struct ButtonCall {
    std::string_view component;
    std::string_view operation;
};

struct ActionInfo {
    Action action;
    ActionKind kind;
    std::string_view name;  // in the settings file
    std::vector<SDL_Scancode> keys;
    std::vector<SDL_GameControllerButton> buttons;
    // What the buttons it presses call: of the buttons the player could click that call one of
    // them, the one drawn in front is pressed (button_press.h). Empty for the other kinds.
    std::vector<ButtonCall> calls;
};

// Every action, in the order of Action.
const std::array<ActionInfo, kActionCount>& Actions();
const ActionInfo& InfoOf(Action action);
std::optional<Action> ActionNamed(std::string_view name);

}  // namespace input
