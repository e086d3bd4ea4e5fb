#pragma once
// A collision volume on a scene object, and where it takes part in the physics (physics_world.h):
//
// - under a rigid body (on the body's object or below it, with no other body between): part of
//   that body, moving with it;
// - with no rigid body above it: static, standing where its object stands; game code may move it;
// - a trigger volume (isTrigger): bumps into nothing; it tells entries and exits of the colliders
//   of rigid bodies, never of static colliders nor of other trigger volumes.
//
// The object's scale scales the volume. Its settings are read when it starts taking part: when its
// object becomes live or it is enabled. A collider that is disabled, or whose object stops being
// live, takes no part until that changes.

#include <glm/glm.hpp>
#include <string>

#include "engine/component.h"
#include "engine/type_registry.h"

namespace platform {

// "box" (size), "sphere" (radius) or "capsule" (radius and total height, along the object's Y
// axis), around center in the object's own axes.
class Collider : public Component {
public:
    std::string shape = "box";
    glm::vec3 center{0, 0, 0};
    glm::vec3 size{1, 1, 1};
    float radius = 0.5f;
    float height = 2;
    bool isTrigger = false;

    static void Describe(TypeBuilder<Collider>& t);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace platform
