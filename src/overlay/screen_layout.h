#pragma once
// The live canvases of the loaded scenes, laid out for a window: what the overlay draws and what
// the pointer can hit, in drawing order (back to front). No window, no GL.

#include <glm/glm.hpp>
#include <vector>

#include "engine/engine.h"
#include "overlay/widget_layout.h"
#include "ui/widgets.h"

namespace overlay {

// A live widget (an object under a canvas carrying an Image, a Text or a Button) where it lands.
struct LaidWidget {
    platform::SceneObject* object = nullptr;
    WindowRect rect;
    float alpha = 1;  // the canvas groups above it and on it, multiplied
    float scale = 1;  // window pixels per reference pixel
};

// One live canvas: its widgets with parents before children, so children are drawn in front.
struct LaidCanvas {
    platform::Canvas* canvas = nullptr;
    std::vector<LaidWidget> widgets;
};

struct ScreenLayout {
    // By sort order, lowest first; canvases of the same order in scene order.
    std::vector<LaidCanvas> canvases;
    // How many canvases come before the advertisement placeholders: all of them, but for the
    // fader's when it is on top (a transition covers everything, the ads too).
    std::size_t canvasesBelowAds = 0;
};

// The tag of the fader's canvas.
inline constexpr const char* kFaderTag = "SceneFader";

// Lays out every live canvas of the loaded scenes for the window. A canvas inside another
// canvas's widgets is laid out as a canvas of its own.
ScreenLayout LayOutScreen(platform::Engine& engine, glm::ivec2 window_size);

}  // namespace overlay
