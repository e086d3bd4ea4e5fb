#pragma once
// The pose of a scene object: local position, rotation and scale relative to its parent, with the
// world pose derived through the parents. Y is up and +Z is an object's forward axis. Euler angles
// are in degrees and turn about Z, then X, then Y.
//
// World values are kept once worked out, and worked out again only after a write to the object or
// to one of its parents, or after the object gets another parent; a world write maps the value
// into the parent's terms through the parent's kept inverse, built from its local poses (no 4x4
// inversion).

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class SceneObject;

enum class Space { World, Self };

// Rotation from Euler angles in degrees, and back (angles in 0..360).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& local) {
        localPosition_ = local;
        Changed(kMatrices);
    }

    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    const glm::quat& localRotation() const { return localRotation_; }
    // Kept normalized (glm::normalize).
    void SetLocalRotation(const glm::quat& local) { SetNormalizedLocalRotation(glm::normalize(local)); }
    // For a rotation that has been through glm::normalize already, which is kept as it is: what
    // SetLocalRotation(q) keeps is exactly SetNormalizedLocalRotation(glm::normalize(q)).
    void SetNormalizedLocalRotation(const glm::quat& unit) {
        localRotation_ = unit;
        Changed(kAllKept);
    }
    // Takes a world rotation into the terms of this object's parent: the inverse of the parent's
    // world rotation (of the identity, for a root). SetRotation(world) keeps exactly
    // glm::normalize(glm::normalize(parentInverseRotation() * world)). Inline, in scene_object.h.
    inline const glm::quat& parentInverseRotation() const;
    // Takes a world point into the terms of this object's parent (the identity's inverse, for a
    // root). SetPosition(world) keeps exactly glm::vec3(parentInverseMatrix() * glm::vec4(world, 1)).
    inline const glm::mat4& parentInverseMatrix() const;
    glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const glm::vec3& world_degrees) { SetRotation(QuatFromEuler(world_degrees)); }
    glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    // Move by delta along the world's axes or the object's own.
    void Move(const glm::vec3& delta, Space space = Space::Self);
    // Turn by Euler angles in degrees about the world's axes or the object's own.
    void Turn(const glm::vec3& degrees, Space space = Space::Self);
    // Turn about one axis through the object's position.
    void TurnAbout(const glm::vec3& axis, float degrees, Space space);
    // Turn so that the forward axis points at a world point, with the world's up axis as up.
    void FacePoint(const glm::vec3& world_point);

    // Local-to-world matrix (translation, rotation and scale of every parent).
    glm::mat4 worldMatrix() const { return matrix(); }

    // Grows whenever game code sets this pose, so physics can tell a teleport from its own moves.
    std::uint64_t changeCount() const { return changes_; }

    // The engine calls this when the object gets another parent: its world values, and those of
    // everything under it, are worked out again when next read.
    void ParentChanged() { Invalidate(kAllKept); }

private:
    // One bit per kept world value; a set bit is out of date. A value out of date on an object is
    // out of date on everything under it too, which lets Invalidate stop at a stale object.
    enum Kept : std::uint8_t {
        kMatrix = 1,
        kInverseMatrix = 2,
        kRotation = 4,
        kInverseRotation = 8,
        kMatrices = kMatrix | kInverseMatrix,  // what a move or a new scale changes
        kAllKept = 15,
    };

    // Kept values, worked out again when out of date; the tweens read them for every write, so
    // the up-to-date case is inline.
    const glm::mat4& matrix() const { return stale_ & kMatrix ? RefreshMatrix() : matrix_; }
    const glm::mat4& inverseMatrix() const {  // world to local
        return stale_ & kInverseMatrix ? RefreshInverseMatrix() : inverseMatrix_;
    }
    const glm::quat& keptRotation() const { return stale_ & kRotation ? RefreshRotation() : rotation_; }
    const glm::quat& inverseRotation() const {
        return stale_ & kInverseRotation ? RefreshInverseRotation() : inverseRotation_;
    }
    const glm::mat4& RefreshMatrix() const;
    const glm::mat4& RefreshInverseMatrix() const;
    const glm::quat& RefreshRotation() const;
    const glm::quat& RefreshInverseRotation() const;
    // What a root's world writes go through: the identity's inverses as inversion gives them,
    // signed zeros and all, so that they keep their exact results.
    static const glm::mat4 kRootInverseMatrix;
    static const glm::quat kRootInverseRotation;
    // The parent's kept values, or the identity for a root.
    const glm::mat4& parentMatrix() const;
    const glm::quat& parentRotation() const;
    // A local write: count it and mark what it changes stale here and everywhere under here.
    void Changed(std::uint8_t kept) {
        ++changes_;
        if ((stale_ & kept) != kept) Invalidate(kept);
    }
    void Invalidate(std::uint8_t kept);

    SceneObject& owner_;
    // What every write touches, together.
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable std::uint8_t stale_ = kAllKept;
    std::uint64_t changes_ = 0;
    mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::quat inverseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::mat4 matrix_{1.0f};
    mutable glm::mat4 inverseMatrix_{1.0f};
};

}  // namespace platform
