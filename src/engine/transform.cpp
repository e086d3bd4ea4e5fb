/*
 * Stores a local pose and derives world values from it on demand. A write changes only local
 * values and marks the affected world values stale, here and below; a read refreshes them, asking
 * the parent first, so the work climbs only as far as something is stale. World setters convert
 * their value into the parent's terms and then go through the local setters, so every write is
 * counted and invalidated in one place.
 */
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
    // Near 90 degrees of pitch (from about 89.74) the cosine of the pitch nears zero, and with it
    // both arguments of each atan2 below, so yaw and roll can no longer be told apart.
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // Only the combined turn is left to read: yaw 30 with roll 10 comes back as yaw 20 at
        // pitch 90, and as yaw 40 at pitch -90.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

namespace {
// Handed out by reference in place of a root's missing parent, so these need static storage.
constexpr glm::mat4 kIdentityMatrix(1.0f);
constexpr glm::quat kIdentityRotation(1.0f, 0.0f, 0.0f, 0.0f);

}  // namespace

const glm::mat4 Transform::kRootInverseMatrix = glm::inverse(kIdentityMatrix);
const glm::quat Transform::kRootInverseRotation = glm::inverse(kIdentityRotation);

const glm::mat4& Transform::parentMatrix() const {
    const SceneObject* p = owner_.parent();
    return p ? p->transform().matrix() : kIdentityMatrix;
}

const glm::quat& Transform::parentRotation() const {
    const SceneObject* p = owner_.parent();
    return p ? p->transform().keptRotation() : kIdentityRotation;
}

const glm::mat4& Transform::RefreshMatrix() const {
    // Scale applies first, then the turn, then the move: with scale 2, yaw 90 and position (0, 0,
    // 5), the point (1, 0, 0) goes to (2, 0, 0), (0, 0, -2) and then (0, 0, 3).
    const glm::mat4 local = glm::translate(kIdentityMatrix, localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(kIdentityMatrix, localScale_);
    matrix_ = parentMatrix() * local;
    // Cleared only after the parents have been refreshed, which keeps the rule that an up-to-date
    // value has up-to-date ones above it.
    stale_ &= ~kMatrix;
    return matrix_;
}

const glm::mat4& Transform::RefreshInverseMatrix() const {
    // The local matrix undone: the translation, then the turn (the transposed rotation, as local
    // rotations are kept normalized), then the scale; built entry by entry.
    const glm::mat3 turn = glm::mat3_cast(localRotation_);
    const glm::vec3 shrink = 1.0f / localScale_;
    glm::mat4 local(0.0f);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) local[column][row] = turn[row][column] * shrink[row];
    // The position passed through the inverse turn and scale; its negative is the translation.
    // With scale 2, no turn and position (4, 0, 0), x maps to 0.5x - 2, so 4 goes to 0.
    const glm::vec3 back = glm::vec3(local[0]) * localPosition_.x + glm::vec3(local[1]) * localPosition_.y +
                           glm::vec3(local[2]) * localPosition_.z;
    local[3] = glm::vec4(-back, 1.0f);
    const SceneObject* p = owner_.parent();
    // Inverting parent * local swaps the order: the world point first goes into the parent's
    // terms, then into this object's.
    inverseMatrix_ = p ? local * p->transform().inverseMatrix() : local;
    stale_ &= ~kInverseMatrix;
    return inverseMatrix_;
}

const glm::quat& Transform::RefreshRotation() const {
    // Normalized at each level, so rounding does not build up down a deep hierarchy. Scale plays
    // no part in it.
    rotation_ = glm::normalize(parentRotation() * localRotation_);
    stale_ &= ~kRotation;
    return rotation_;
}

const glm::quat& Transform::RefreshInverseRotation() const {
    inverseRotation_ = glm::inverse(keptRotation());
    stale_ &= ~kInverseRotation;
    return inverseRotation_;
}

void Transform::Invalidate(std::uint8_t kept) {
    // Stops only when all the bits asked for are set. For a move (bits 3), stale_ 7 stops here,
    // while stale_ 4 becomes 7 and the children are visited.
    if ((stale_ & kept) == kept) return;  // and so is everything under it
    stale_ |= kept;
    // Looked at before the call: most children of an object that moves often are stale already.
    for (const auto& child : owner_.children()) {
        Transform& t = child->transform();
        if ((t.stale_ & kept) != kept) t.Invalidate(kept);
    }
}

// Uses the parent's matrix only, so reading a position after a move does not rebuild this object's
// own matrix.
glm::vec3 Transform::position() const {
    return glm::vec3(parentMatrix() * glm::vec4(localPosition_, 1.0f));
}

void Transform::SetPosition(const glm::vec3& world) {
    SetLocalPosition(glm::vec3(parentInverseMatrix() * glm::vec4(world, 1.0f)));
}

glm::quat Transform::rotation() const {
    return keptRotation();
}

void Transform::SetRotation(const glm::quat& world) {
    SetLocalRotation(glm::normalize(parentInverseRotation() * world));
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    Changed(kMatrices);
}

void Transform::Move(const glm::vec3& delta, Space space) {
    // For Self the delta is turned but not scaled, so its length is in world units.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Turn(const glm::vec3& degrees, Space space) {
    const glm::quat turn = QuatFromEuler(degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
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
    // Negative because a positive turn about X tips +Z downward: a point at offset (0, 1, 1) gives
    // yaw 0 and pitch -45. Straight up or down, flat is 0 and the pitch is a quarter turn.
    const float pitch = -std::atan2(d.y, flat);
    SetRotation(glm::angleAxis(yaw, kY) * glm::angleAxis(pitch, kX));
}

}  // namespace platform
