#pragma once
// Placeholders for the simulated ad service's views, clearly marked as such: the banner strip and
// the medium rectangle where the service puts them while they are shown, and the full-screen ad on
// top: an interstitial with its close button once it has been up a while, or a rewarded video
// with the countdown to its reward (the service sends the reward when the video ends).

#include "overlay/paint_kit.h"

namespace overlay {

// Draws the ad service's placeholders for the window; nothing when the engine has no ad service.
void DrawAdPlaceholders(PaintKit& kit, glm::ivec2 window_size, glm::vec2 pointer);

}  // namespace overlay
