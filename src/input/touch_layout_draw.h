#pragma once
// Drawing the touch regions (touch_layout.h) over the frame: call between the frame's
// ImGui::NewFrame and ImGui::Render. Nothing is drawn outside the driving screen.

#include <glm/glm.hpp>

namespace platform {
class Engine;
}

namespace input {

class DesktopInput;

void DrawTouchLayout(DesktopInput& input, platform::Engine& engine, glm::ivec2 window_size);

}  // namespace input
