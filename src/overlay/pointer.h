#pragma once
// What a click or a touch lands on. The topmost visible widget under the pointer takes it: a
// panel's picture shields the buttons behind it, a text does not, nor does a widget faded out
// altogether. Only a button that is live, enabled and interactable is pressed; a full-screen ad
// takes every touch but its close button's.
// No window, no GL: the hit test runs on the same layout the overlay draws.

#include <glm/glm.hpp>
#include <string>

#include "engine/engine.h"
#include "overlay/screen_layout.h"
#include "ui/widgets.h"

namespace overlay {

// The button the pointer (window pixels, y down) would press, or nullptr.
platform::Button* ButtonAt(platform::Engine& engine, glm::vec2 pointer, glm::ivec2 window_size);
// The same on a screen already laid out, leaving full-screen ads aside (what the hover look uses).
platform::Button* ButtonUnder(const ScreenLayout& screen, glm::vec2 pointer);

// Presses the button as the player does, the press guarded as game code; returns why it was
// refused ("not live", "not interactable", ...) or empty.
std::string PressButton(platform::Engine& engine, platform::Button& button);

// Closes the interstitial up now if its close button shows, as a click on that button does (also
// what the confirm key or controller button does). Whether one was closed.
bool CloseShownInterstitial(platform::Engine& engine);

// A click or touch at the pointer, let go there: closes the interstitial when it lands on its
// close button, else presses the button under it. Whether anything was pressed or closed.
bool PressAt(platform::Engine& engine, glm::vec2 pointer, glm::ivec2 window_size);

}  // namespace overlay
