/*
 * Registers a collider's settings by name and tells the physics world, when there is one, as it
 * starts or stops taking part.
 */
#include "physics/collider.h"

#include "base/names.h"
#include "engine/engine.h"
#include "physics/physics_world.h"

namespace platform {

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("shape", &Collider::shape)
        .Field("center", &Collider::center)
        .Field("size", &Collider::size)
        .Field("radius", &Collider::radius)
        .Field("height", &Collider::height)
        .Field("isTrigger", &Collider::isTrigger)
        .Check([](const Collider& c) {
            // MakeShape builds a box for any name it doesn't know, so a new shape needs adding
            // both here and there.
            return ShapeNameError(c.shape, {"box", "sphere", "capsule"});
        });
}

void Collider::OnEnabled() {
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) world->ColliderStarts(*this);
}

void Collider::OnDisabled() {
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) world->ColliderStops(*this);
}

}  // namespace platform
