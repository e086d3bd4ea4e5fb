#include "input/touch_layout.h"

#include <algorithm>

namespace input {

namespace {

constexpr glm::vec2 kReference{1280, 720};

// A region in the reference layout: the bottom corner it hangs from (0 left, 1 right), its
// centre's offset from that corner (y up) and its size.
struct ReferenceRect {
    TouchRegion region;
    float corner;
    glm::vec2 centre;
    glm::vec2 size;
};
constexpr std::array<ReferenceRect, 4> kLayout{{
    {TouchRegion::SteerLeft, 0, {110, 110}, {140, 140}},
    {TouchRegion::SteerRight, 0, {270, 110}, {140, 140}},
    {TouchRegion::Brake, 1, {-270, 100}, {120, 160}},
    {TouchRegion::Throttle, 1, {-110, 110}, {120, 180}},
}};

}  // namespace

std::array<RegionRect, 4> TouchRegions(glm::ivec2 window_size) {
    const glm::vec2 window(window_size);
    const float scale = std::min(window.x / kReference.x, window.y / kReference.y);
    std::array<RegionRect, 4> rects{};
    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        const ReferenceRect& r = kLayout[i];
        const glm::vec2 centre{r.corner * window.x + r.centre.x * scale, window.y - r.centre.y * scale};
        const glm::vec2 half = r.size * scale * 0.5f;
        rects[i] = {r.region, centre - half, centre + half};
    }
    return rects;
}

TouchRegion RegionAt(glm::vec2 point, glm::ivec2 window_size) {
    for (const RegionRect& rect : TouchRegions(window_size))
        if (point.x >= rect.min.x && point.x <= rect.max.x && point.y >= rect.min.y && point.y <= rect.max.y)
            return rect.region;
    return TouchRegion::None;
}

}  // namespace input
