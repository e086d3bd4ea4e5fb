#pragma once
// Some texts carry a figure written straight after its words ("Coins Earned350", "Level3"): the
// game writes them so and the player reads them apart, so the overlay draws a space between the
// last letter and the figure that ends the text. The text itself is left as the game wrote it.
//
// A pure function: no window, no GL.

#include <string>

namespace overlay {

// The text as drawn: a space put between a letter and the run of digits that ends the text, and
// otherwise unchanged.
std::string SpacedFigure(const std::string& text);

}  // namespace overlay
