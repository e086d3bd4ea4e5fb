#pragma once
// The on-screen driving controls for touch (and a held mouse button): steering left and right at
// the bottom left, brake and accelerator pedals at the bottom right, where the driving screen
// draws their pictures (a 1280×720 layout from the window's corners, scaled to fit the window).

#include <array>
#include <glm/glm.hpp>

namespace input {

enum class TouchRegion { None, SteerLeft, SteerRight, Brake, Throttle };

struct RegionRect {
    TouchRegion region;
    glm::vec2 min;  // window pixels, top left
    glm::vec2 max;  // bottom right
};

// The regions in a window of this size.
std::array<RegionRect, 4> TouchRegions(glm::ivec2 window_size);
// The region at a point in window pixels (from the top left), or None.
TouchRegion RegionAt(glm::vec2 point, glm::ivec2 window_size);

}  // namespace input
