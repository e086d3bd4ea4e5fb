#include "render/view_matrices.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace render {

glm::mat4 ViewRotation(const ViewPoint& view) {
    const glm::vec3 f = glm::normalize(view.forward);
    glm::vec3 r = glm::cross(view.up, f);  // the scene's right of a camera looking along f
    r = glm::length(r) > 1e-6f ? glm::normalize(r) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat4 m(1.0f);
    for (int i = 0; i < 3; ++i) {
        m[i][0] = r[i];
        m[i][1] = u[i];
        m[i][2] = -f[i];
    }
    return m;
}

glm::mat4 ViewMatrix(const ViewPoint& view) {
    return glm::translate(ViewRotation(view), -view.eye);
}

glm::mat4 Projection(const ViewPoint& view, float aspect) {
    return glm::perspective(glm::radians(view.fieldOfViewDegrees), aspect, view.nearClip, view.farClip);
}

Frustum::Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);  // rows of the matrix as columns
    for (int axis = 0; axis < 3; ++axis) {
        planes_[2 * axis] = t[3] + t[axis];
        planes_[2 * axis + 1] = t[3] - t[axis];
    }
}

bool Frustum::MayShow(const glm::mat4& world) const {
    const glm::vec3 centre(world[3]);
    // Every unit primitive fits in a sphere of its matrix's diagonal (a capsule is 2 m long).
    const float radius = std::sqrt(glm::dot(glm::vec3(world[0]), glm::vec3(world[0])) +
                                   glm::dot(glm::vec3(world[1]), glm::vec3(world[1])) +
                                   glm::dot(glm::vec3(world[2]), glm::vec3(world[2])));
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius * glm::length(glm::vec3(p))) return false;
    return true;
}

}  // namespace render
