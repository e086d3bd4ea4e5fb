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

// The six planes of a view's frustum (inward normals), to tell what cannot be seen.
class Frustum {
public:
    explicit Frustum(const glm::mat4& view_projection);
    // Whether an instance of a unit primitive under this world matrix may be in view: its bounding
    // sphere is not wholly outside a plane.
    bool MayShow(const glm::mat4& world) const;

private:
    glm::vec4 planes_[6];
};

}  // namespace render
