/*
 * Draws each touch region as a translucent rounded panel with an outline and a symbol, brighter
 * while held. The rectangles come from TouchRegions anew on each call, so the picture follows the
 * window's size, and DesktopInput decides whether to draw and which regions are held. Nothing is
 * kept between calls.
 */
#include "input/touch_layout_draw.h"

#include <imgui.h>

#include <algorithm>

#include "input/desktop_input.h"

namespace input {

namespace {

ImVec2 At(glm::vec2 p) {
    return {p.x, p.y};
}

// An arrow pointing left (-1) or right (1) in the middle of a rect.
void Arrow(ImDrawList& draw, const RegionRect& rect, float direction, ImU32 colour) {
    // The tip lies r from the centre on the side of direction, the base r on the other. In a 140
    // by 140 rect r is 39.2, so the arrow is 78.4 wide and high.
    const glm::vec2 centre = (rect.min + rect.max) * 0.5f;
    const float r = std::min(rect.max.x - rect.min.x, rect.max.y - rect.min.y) * 0.28f;
    draw.AddTriangleFilled(At(centre + glm::vec2(direction * r, 0)),
                           At(centre + glm::vec2(-direction * r, -r)),
                           At(centre + glm::vec2(-direction * r, r)), colour);
}

// A pedal's ridges across its face.
void Ridges(ImDrawList& draw, const RegionRect& rect, ImU32 colour) {
    const float width = rect.max.x - rect.min.x, height = rect.max.y - rect.min.y;
    // Four lines at fifths of the height leave the edges free: in a pedal 180 high they lie 36,
    // 72, 108 and 144 below its top.
    for (int i = 1; i <= 4; ++i) {
        const float y = rect.min.y + height * static_cast<float>(i) / 5.0f;
        draw.AddLine({rect.min.x + width * 0.22f, y}, {rect.max.x - width * 0.22f, y}, colour, 3.0f);
    }
}

}  // namespace

void DrawTouchLayout(DesktopInput& input, platform::Engine& engine, glm::ivec2 window_size) {
    if (!input.TouchLayoutShown(engine)) return;
    // The foreground list is drawn after all ImGui windows, so none of them covers the controls.
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    for (const RegionRect& rect : TouchRegions(window_size)) {
        const bool held = input.RegionHeld(rect.region);
        const float rounding = (rect.max.x - rect.min.x) * 0.18f;
        const ImU32 face = held ? IM_COL32(255, 255, 255, 96) : IM_COL32(20, 24, 32, 64);
        const ImU32 line = held ? IM_COL32(255, 255, 255, 230) : IM_COL32(255, 255, 255, 140);
        draw.AddRectFilled(At(rect.min), At(rect.max), face, rounding);
        draw.AddRect(At(rect.min), At(rect.max), line, rounding, 0, held ? 4.0f : 2.0f);
        switch (rect.region) {
            case TouchRegion::SteerLeft:
                Arrow(draw, rect, -1, line);
                break;
            case TouchRegion::SteerRight:
                Arrow(draw, rect, 1, line);
                break;
            case TouchRegion::Brake:
            case TouchRegion::Throttle:
                Ridges(draw, rect, line);
                break;
            case TouchRegion::None:
                break;
        }
    }
}

}  // namespace input
