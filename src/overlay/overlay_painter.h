#pragma once
// The 2D layer over the 3D view: the live canvases of the loaded scenes in sort order (images with
// their pictures, tints and fills, a material's picture sliding with its texture offset (a
// button's shine), texts in DejaVu as the game wrote them, buttons with their normal, hover,
// pressed and greyed-out looks, canvas group fades), the driving display's captions, the minimap
// inside its frame, the ad service's placeholders, and the fader's overlay on top during a
// transition.
//
// Drawn with the widget library's draw lists: Draw is called between its NewFrame and Render.
// Load and Draw need a live GL context and widget-library context.

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "base/result.h"
#include "engine/engine.h"
#include "overlay/font_shelf.h"
#include "overlay/picture_shelf.h"
#include "overlay/widget_extras.h"

namespace overlay {

class OverlayPainter {
public:
    OverlayPainter();
    ~OverlayPainter();

    // The pictures of assets/pictures and the DejaVu fonts. A failure leaves the painter drawing
    // whatever did load (missing pictures in their colours, no texts without fonts).
    platform::Status Load(const std::filesystem::path& assets);
    // Draws the engine's screen for a window of that size; pointer in window pixels (y down), and
    // whether it is held down (a button under it looks pressed).
    void Draw(platform::Engine& engine, glm::ivec2 window_size, glm::vec2 pointer, bool pointer_down);

    const PictureShelf& pictures() const { return pictures_; }

private:
    PictureShelf pictures_;
    FontShelf fonts_;
    std::vector<std::unique_ptr<WidgetExtras>> extras_;
};

}  // namespace overlay
