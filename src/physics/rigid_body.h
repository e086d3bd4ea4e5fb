#pragma once
// A rigid body: its object, with the colliders on it and below it, moves as one solid under gravity,
// forces and contacts, and the physics writes its pose back to the object's transform after each
// step. A kinematic body is moved only by its transform (game code, tweens); it pushes dynamic
// bodies and is not pushed. Setting the transform of a body's object from game code moves the body
// there (a teleport) before the next step. The body turns about its object's position.
//
// The body exists while its object is live and the component is enabled; it is made when the next
// physics step needs it (or at once through PhysicsWorld::BodyOf), and taken out of the simulation
// when that stops. A body that comes back starts at rest.

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/type_registry.h"

namespace platform {

class PhysicsBodies;

// Movement constraints, as flags to combine. A locked axis, of the world, keeps the body's position
// (or rotation) on it whatever pushes the body.
enum MotionLock : unsigned {
    kLockNone = 0,
    kLockPositionX = 1u << 0,
    kLockPositionY = 1u << 1,
    kLockPositionZ = 1u << 2,
    kLockRotationX = 1u << 3,
    kLockRotationY = 1u << 4,
    kLockRotationZ = 1u << 5,
    kLockPosition = kLockPositionX | kLockPositionY | kLockPositionZ,
    kLockRotation = kLockRotationX | kLockRotationY | kLockRotationZ,
    kLockAll = kLockPosition | kLockRotation,
};

// The locks as scene data and scripts write them: words such as "position-x", "rotation",
// "all" or "none" (docs/scene-format.md).
struct MotionLocks {
    unsigned bits = kLockNone;
};
const FieldType& ScalarFieldType(MotionLocks*);

class RigidBody : public Component {
public:
    float mass = 1;            // kilograms; read when the body is made or its kind changes
    bool isKinematic = false;  // moved only by its transform
    bool useGravity = true;

    // Constrain the body's movement to the unlocked axes. Newly locked axes stop at once (their
    // velocities are cleared); unlocked ones are free to move again from the next step.
    void SetLocks(unsigned locks);
    unsigned locks() const { return locks_.bits; }
    // Lock every axis of position and rotation: the body stops where it is.
    void FreezeAll() { SetLocks(kLockAll); }
    // Lock nothing: the body moves freely again.
    void Unfreeze() { SetLocks(kLockNone); }

    // Velocity in metres per second, in world axes. Set before the body exists, it is the one
    // the body starts with. Locked axes keep 0.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Turning speed in radians per second about the world's axes.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    // Push through the body's position with a force in newtons, for the coming step only: add it
    // in every physics-step handler for a steady push. Nothing happens while the body does not exist.
    void AddForce(const glm::vec3& force);

    static void Describe(TypeBuilder<RigidBody>& t);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsBodies;

    // The engine's simulation, or none once the object has left the scene.
    PhysicsBodies* bodies() const;

    MotionLocks locks_;  // the field "locks"
    // What the body starts with when it is made; the body's own once it exists.
    glm::vec3 startVelocity_{0.0f};
    glm::vec3 startAngularVelocity_{0.0f};
};

// The rigid body that a collider on this object is part of: the first live, enabled one on the
// object or its parents, or nullptr.
RigidBody* BodyAbove(const SceneObject& object);

}  // namespace platform
