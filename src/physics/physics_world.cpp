/*
 * Joins the simulated bodies to the record of their contacts: a step moves the bodies first and
 * hands what that yields to the contact book. Colliders come in through ColliderStarts and go out
 * through ColliderStops, which takes them from the bodies and then from the contacts. The Tell
 * methods pass by both and go straight to the functions that tell the two sides.
 */
#include "physics/physics_world.h"

#include "physics/collider.h"
#include "physics/physics_bodies.h"
#include "physics/physics_contacts.h"
#include "physics/rigid_body.h"

namespace platform {

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      bodies_(std::make_unique<PhysicsBodies>()),
      contacts_(std::make_unique<ContactBook>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (PhysicsWorld* world = engine.service<PhysicsWorld>()) return *world;
    throw GameError("the engine runs without physics");
}

btDiscreteDynamicsWorld& PhysicsWorld::world() {
    return bodies_->world();
}

btRigidBody* PhysicsWorld::BodyOf(RigidBody& body) {
    return bodies_->BodyOf(body);
}

void PhysicsWorld::TellEntry(Collider& trigger, Collider& other) {
    TellEntryToBoth(engine_, trigger, other);
}

void PhysicsWorld::TellLeave(Collider& trigger, Collider& other) {
    TellLeaveToBoth(engine_, trigger, other);
}

void PhysicsWorld::TellCollision(Collider& a, Collider& b) {
    TellCollisionToBoth(engine_, a, b);
}

void PhysicsWorld::Simulate(double step_seconds) {
    contacts_->Step(bodies_->Step(step_seconds));
}

void PhysicsWorld::OnObjectLeaving(SceneObject& object) {
    // Normally gone already, when they were switched off; not so for components that left before
    // their creation handlers ran.
    for (const auto& c : object.components()) {
        if (auto* collider = dynamic_cast<Collider*>(c.get())) ColliderStops(*collider);
        if (auto* body = dynamic_cast<RigidBody*>(c.get())) bodies_->Drop(*body);
    }
}

void PhysicsWorld::ColliderStarts(Collider& collider) {
    bodies_->Want(collider);
}

void PhysicsWorld::ColliderStops(Collider& collider) {
    // Drop gives back the id the collider had in the simulation, which is how the contact book
    // knows it; 0 means there is nothing to forget.
    if (const std::uint64_t id = bodies_->Drop(collider)) contacts_->Forget(id);
}

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Add<Collider>("Collider");
    registry.Add<RigidBody>("RigidBody");
}

}  // namespace platform
