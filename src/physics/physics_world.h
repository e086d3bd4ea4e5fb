#pragma once
// The physics of the loaded scenes: rigid bodies (rigid_body.h) move under gravity (9.81 m/s²
// down the Y axis), forces and contacts; colliders (collider.h) are parts of bodies, static, or
// trigger volumes. It runs once per fixed physics step (docs/frame.md), after the physics-step
// handlers:
//
// 1. Colliders and bodies that became live and enabled since the last step take part.
// 2. Poses that game code or tweens wrote since the last step move what stands for them: a
//    body, static collider or trigger volume is set there at once (a teleport).
// 3. One step of 1/50 s is simulated; the poses of dynamic bodies are written back to their
//    objects (which game code then reads; it is not taken for a teleport).
// 4. The handlers are told what this step found, in this order: trigger leaves, trigger entries,
//    then collisions, each kind in scene order of the trigger volume (of the first collider, for a
//    collision), then of the other collider. The contacts of a step are those of the poses it
//    started from, teleports of step 2 included.
//
// Who is told: a trigger volume and a non-trigger collider of a rigid body meet as a pair. When
// the pair's volumes begin to overlap, the trigger volume's object is told OnTriggerEntry(the other
// collider) and the other collider's object OnTriggerEntry(the trigger volume's collider); when
// they stop, OnTriggerLeave likewise. A collider that is part of a rigid body on another object
// (a bus's colliders on its child objects) tells that object too. Trigger volumes meet neither
// static colliders nor each other. Two solid colliders, one of them at least on a dynamic body,
// tell OnCollision to both sides once when their contact begins, not again while it lasts.
//
// A collider that stops taking part (disabled, its object deactivated or leaving the scene) ends
// its overlaps at once: the leaves are told then, exactly once each, to the sides still live. A
// body switched off leaves its colliders static from the next step: trigger pairs they were in end
// in that step.
//
// Everything runs in a fixed order: the same scene and input give the same poses, bit for bit.

#include <memory>

#include "engine/engine.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace platform {

class Collider;
class ContactBook;
class PhysicsBodies;
class RigidBody;

class PhysicsWorld : public EngineService {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // The engine's physics; a GameError when it runs without.
    static PhysicsWorld& Of(Engine& engine);

    // The simulation itself, for a vehicle's wheels and actions. The world owns the user pointers
    // and indexes of the objects it made.
    btDiscreteDynamicsWorld& world();
    // The simulated body of a rigid body: made now if its object is live, it is enabled and it has
    // none yet; nullptr when it is not live and enabled. The body is deleted when it leaves the
    // simulation (its object stops being live, or the component is disabled): ask again each step
    // rather than keep the pointer.
    btRigidBody* BodyOf(RigidBody& body);

    // Tell an entry, a leave or a collision to both sides as if a step had found it, leaving the
    // overlaps the world follows as they are (for scripts and tests that need no geometry).
    void TellEntry(Collider& trigger, Collider& other);
    void TellLeave(Collider& trigger, Collider& other);
    void TellCollision(Collider& a, Collider& b);

    void Simulate(double step_seconds) override;
    void OnObjectLeaving(SceneObject& object) override;

private:
    friend class Collider;
    friend class RigidBody;

    void ColliderStarts(Collider& collider);
    void ColliderStops(Collider& collider);

    Engine& engine_;
    std::unique_ptr<PhysicsBodies> bodies_;
    std::unique_ptr<ContactBook> contacts_;
};

// Register the physics' component types: Collider and RigidBody.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace platform
