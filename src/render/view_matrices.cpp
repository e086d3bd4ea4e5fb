#include "render/view_matrices.h"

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

}  // namespace render
