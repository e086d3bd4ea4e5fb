#pragma once
// Where the simulated ad service's views and full-screen ads sit in the window, shared by what
// draws them and what the pointer hits. No window, no GL.

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "overlay/widget_layout.h"
#include "services/ad_service.h"

namespace overlay {

// The size the ad service's pixels are meant for: a banner keeps its share of the screen.
inline constexpr glm::vec2 kAdReference{1280, 720};
// Seconds an interstitial is up before its close button shows.
inline constexpr double kCloseAfterSeconds = 2;

// The banner view's rectangle: its pixels scaled as a canvas of kAdReference, at its anchor.
WindowRect AdViewRect(const platform::MediationManager::AdView& view, glm::ivec2 window_size);
// The close button of an interstitial, in the top right corner.
WindowRect CloseButtonRect(glm::ivec2 window_size);
// Whether the full-screen ad shows its close button now: an interstitial, up long enough.
bool CloseButtonShown(const platform::FullScreenAd& ad, const platform::Engine& engine);

}  // namespace overlay
