#pragma once
// The matrices of a view point. The scene's axes are X right, Y up and Z forward; the view's eye
// space looks down -Z with X to the right, so the scene's right stays on the screen's right.

#include <glm/glm.hpp>

#include "render/draw_list.h"

namespace render {

// World to eye space, and with translation left out (for the sky's directions).
glm::mat4 ViewMatrix(const ViewPoint& view);
glm::mat4 ViewRotation(const ViewPoint& view);
glm::mat4 Projection(const ViewPoint& view, float aspect);

}  // namespace render
