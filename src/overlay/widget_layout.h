#pragma once
// Where widgets land in the window. A canvas's layouts are written for its reference resolution;
// the window may have any size and aspect ratio. The reference resolution is scaled uniformly by
// the smaller of the two ratios (so nothing is cut off or stretched out of shape) and the canvas
// spans the whole window, its extra room shared out by the anchors: a widget anchored to a corner
// stays in that corner. Along an axis where a widget is at least as large as its parent was
// written to be (a full-screen dim, the strip of driving controls), it keeps its margins to both
// of the parent's edges instead, so it still spans the window.
//
// Pure functions: no window, no GL.

#include <glm/glm.hpp>

namespace overlay {

// A rectangle in window pixels, y growing downwards as in the window.
struct WindowRect {
    glm::vec2 min{0, 0};
    glm::vec2 max{0, 0};

    glm::vec2 size() const { return max - min; }
    glm::vec2 centre() const { return (min + max) * 0.5f; }
    // Whether the point lies inside, edges included.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
};

// What a parent lays its widgets out in: its rectangle in the window, the size its children's
// layouts were written for (reference pixels) and window pixels per reference pixel.
struct LayoutFrame {
    WindowRect rect;
    glm::vec2 nominal{0, 0};
    float scale = 1;
};

// A widget as its RectLayout and its object's pose give it, in reference pixels: anchor (0,0
// bottom left, 1,1 top right of the parent), offset of its centre from the anchor, size, and the
// object's own local position and scale (what tweens move and grow).
struct Placement {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 position{0, 0};
    glm::vec2 size{100, 30};
    glm::vec2 moved{0, 0};
    glm::vec2 scaled{1, 1};
};

// The frame of a canvas of that reference resolution in a window of that size. A window or
// reference with no area gives a frame of no area.
LayoutFrame CanvasFrame(glm::vec2 reference, glm::ivec2 window);

// The widget's own frame (its rectangle, and the frame its children are laid out in) within its
// parent's.
LayoutFrame PlaceWidget(const LayoutFrame& parent, const Placement& widget);

}  // namespace overlay
