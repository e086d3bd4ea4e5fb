#include "overlay/widget_layout.h"

#include <algorithm>

namespace overlay {

namespace {

// One axis of a placement, measured from the parent's low edge (left, or bottom) upwards.
struct Span {
    float low;
    float high;
};

Span PlaceAlong(float parent_extent, float nominal, float scale, float anchor, float centre, float size) {
    if (nominal > 0 && size >= nominal) {
        // As large as the parent was written to be: keep both margins of the reference layout.
        const float low_margin = anchor * nominal + centre - size * 0.5f;
        const float high_margin = nominal - low_margin - size;
        return {low_margin * scale, parent_extent - high_margin * scale};
    }
    const float mid = anchor * parent_extent + centre * scale;
    const float half = size * scale * 0.5f;
    return {mid - half, mid + half};
}

}  // namespace

LayoutFrame CanvasFrame(glm::vec2 reference, glm::ivec2 window) {
    LayoutFrame frame;
    frame.rect.max = glm::max(glm::vec2(window), glm::vec2(0));
    frame.nominal = glm::max(reference, glm::vec2(0));
    if (frame.nominal.x <= 0 || frame.nominal.y <= 0) {
        frame.scale = 0;
        return frame;
    }
    frame.scale = std::min(frame.rect.max.x / frame.nominal.x, frame.rect.max.y / frame.nominal.y);
    return frame;
}

LayoutFrame PlaceWidget(const LayoutFrame& parent, const Placement& widget) {
    const glm::vec2 size = glm::max(widget.size * widget.scaled, glm::vec2(0));
    const glm::vec2 centre = widget.position + widget.moved;
    const glm::vec2 extent = parent.rect.size();
    const Span x = PlaceAlong(extent.x, parent.nominal.x, parent.scale, widget.anchor.x, centre.x, size.x);
    const Span y = PlaceAlong(extent.y, parent.nominal.y, parent.scale, widget.anchor.y, centre.y, size.y);

    LayoutFrame own;
    // The window's y grows downwards: the span's low end is the parent's bottom edge.
    own.rect.min = {parent.rect.min.x + x.low, parent.rect.max.y - y.high};
    own.rect.max = {parent.rect.min.x + x.high, parent.rect.max.y - y.low};
    own.nominal = size;
    own.scale = parent.scale;
    return own;
}

}  // namespace overlay
