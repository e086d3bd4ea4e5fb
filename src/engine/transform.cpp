#include "engine/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene_object.h"

namespace platform {

namespace {
const glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // Keep an angle that prints as 360 from reading as a full turn.
    return d >= 359.9999f ? 0.0f : d;
}
}  // namespace

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, kY) * glm::angleAxis(r.x, kX) * glm::angleAxis(r.z, kZ);
}

glm::vec3 EulerFromQuat(const glm::quat& qin) {
    const glm::quat q = glm::normalize(qin);
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row].
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::mat4 Transform::parentMatrix() const {
    const SceneObject* p = owner_.parent();
    return p ? p->transform().worldMatrix() : glm::mat4(1.0f);
}

glm::quat Transform::parentRotation() const {
    const SceneObject* p = owner_.parent();
    return p ? p->transform().rotation() : glm::quat(1, 0, 0, 0);
}

glm::mat4 Transform::worldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parentMatrix() * local;
}

glm::vec3 Transform::position() const {
    return glm::vec3(parentMatrix() * glm::vec4(localPosition_, 1.0f));
}

void Transform::SetPosition(const glm::vec3& world) {
    SetLocalPosition(glm::vec3(glm::inverse(parentMatrix()) * glm::vec4(world, 1.0f)));
}

void Transform::SetLocalPosition(const glm::vec3& local) {
    localPosition_ = local;
    ++changes_;
}

glm::quat Transform::rotation() const {
    return glm::normalize(parentRotation() * localRotation_);
}

void Transform::SetRotation(const glm::quat& world) {
    SetLocalRotation(glm::normalize(glm::inverse(parentRotation()) * world));
}

void Transform::SetLocalRotation(const glm::quat& local) {
    localRotation_ = glm::normalize(local);
    ++changes_;
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    ++changes_;
}

void Transform::Move(const glm::vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Turn(const glm::vec3& degrees, Space space) {
    const glm::quat turn = QuatFromEuler(degrees);
    SetRotation(space == Space::Self ? rotation() * turn : turn * rotation());
}

void Transform::TurnAbout(const glm::vec3& axis, float degrees, Space space) {
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetRotation(space == Space::Self ? rotation() * turn : turn * rotation());
}

void Transform::FacePoint(const glm::vec3& world_point) {
    const glm::vec3 d = world_point - position();
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-6f && std::fabs(d.y) < 1e-6f) return;  // already there: no direction to face
    const float yaw = std::atan2(d.x, d.z);
    const float pitch = -std::atan2(d.y, flat);
    SetRotation(glm::angleAxis(yaw, kY) * glm::angleAxis(pitch, kX));
}

}  // namespace platform
