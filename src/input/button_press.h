#pragma once
// Pressing the scene's buttons by what their clicks call, as a key or a controller button does:
// only a button the player could click (live, enabled, interactable) is pressed, through the
// button's own press.

#include <span>

#include "input/actions.h"

namespace platform {
class Button;
class Engine;
}  // namespace platform

namespace input {

// The first button in scene order that the player could click and whose click calls the
// operation, or nullptr.
platform::Button* ClickableButtonCalling(platform::Engine& engine, const ButtonCall& call);
// Whether any button of the loaded scenes calls it, shown or not.
bool AnyButtonCalls(platform::Engine& engine, const ButtonCall& call);

// Press the first clickable button for the first of calls that has one; whether one was pressed.
bool PressButtonCalling(platform::Engine& engine, std::span<const ButtonCall> calls);
// Press the button as a click does; whether it took the press. A failing click is logged by the
// engine, once, like any handler's.
bool PressButton(platform::Engine& engine, platform::Button& button);

}  // namespace input
