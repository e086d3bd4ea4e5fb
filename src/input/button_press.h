#pragma once
// Pressing the scene's buttons by what their clicks call, as a key or a controller button does:
// only a button the player could click (live, enabled, interactable, not faded out by its canvas
// groups, and no full-screen ad over the screen) is pressed, through the button's own press. Where several
// could be, the one drawn in front is pressed: the highest canvas sort order, and on one canvas the last
// drawn (later in scene order, children over parents).

#include <span>

#include "input/actions.h"

namespace platform {
class Button;
class Engine;
}  // namespace platform

namespace input {

// The button in front of those the player could click whose click calls one of calls, or nullptr.
platform::Button* FrontButtonCalling(platform::Engine& engine, std::span<const ButtonCall> calls);
// Whether any button of the loaded scenes calls it, shown or not.
bool AnyButtonCalls(platform::Engine& engine, const ButtonCall& call);

// Press the button in front that calls one of calls; whether one took the press.
bool PressButtonCalling(platform::Engine& engine, std::span<const ButtonCall> calls);
// Press the button as a click does; whether it took the press. A failing click is logged by the
// engine, once, like any handler's.
bool PressButton(platform::Engine& engine, platform::Button& button);
// A pointer goes down on the button, or lets go of the button it went down on: the touch area on
// the button's object, if any, is told, guarded the same way as a click.
void PressDownAreaOf(platform::Engine& engine, platform::Button& button);
void ReleaseAreaOf(platform::Engine& engine, platform::Button& button);

}  // namespace input
