#pragma once
// Inside the physics world: the simulation, and what stands in it for each collider and rigid body
// taking part. Colliders and bodies ask to take part when they become live and enabled, and are
// placed at the start of the next step (or at once, for a body that game code asks for); they
// leave the simulation at once when they stop. Only the physics world's own files use this.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "physics/physics_contacts.h"

class btBroadphaseInterface;
class btCollisionShape;
class btConstraintSolver;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace platform {

class Collider;
class OverlapDispatcher;
class RigidBody;
class SceneObject;

class PhysicsBodies {
public:
    PhysicsBodies();
    ~PhysicsBodies();
    PhysicsBodies(const PhysicsBodies&) = delete;
    PhysicsBodies& operator=(const PhysicsBodies&) = delete;

    btDiscreteDynamicsWorld& world() { return *world_; }

    // A collider or a body became live and enabled: it is placed at the start of the next step.
    void Want(Collider& collider);
    void Want(RigidBody& body);
    // A collider stopped: it leaves the simulation now. Its contact id, or 0 when it had none.
    std::uint64_t Drop(Collider& collider);
    // A body stopped: it leaves the simulation now, and its colliders are placed again, static or
    // on a body further up, at the start of the next step.
    void Drop(RigidBody& body);

    // The body, made now if the component is live and enabled and has none; nullptr otherwise.
    btRigidBody* BodyOf(RigidBody& body);
    btRigidBody* ExistingBodyOf(const RigidBody& body) const;
    // Bring the body's locks up to the component's now.
    void ApplyLocks(RigidBody& body);

    enum class Motion { Linear, Angular };
    // A velocity of the body, when it exists.
    std::optional<glm::vec3> VelocityOf(const RigidBody& body, Motion motion) const;
    // Set a velocity of the body, made now if need be; false when it is not live and enabled.
    bool SetVelocity(RigidBody& body, Motion motion, const glm::vec3& velocity);
    // Push the body through its position for the coming step, when it is live and enabled.
    void AddForce(RigidBody& body, const glm::vec3& force);

    // One step: place what waits to be placed, move what game code moved, simulate, write the
    // bodies' poses back to their objects, and list what touches (in a list of its own, kept from
    // step to step for its room, which the caller may empty).
    std::vector<Touch>& Step(double seconds);

private:
    struct ColliderRecord;
    struct BodyRecord;

    ColliderRecord& RecordOf(Collider& collider);
    BodyRecord* FindBody(const RigidBody& body) const;
    BodyRecord& MakeBody(RigidBody& body);
    void Place(Collider& collider);
    void Unplace(ColliderRecord& record);
    void Settle();
    void PushPoses();
    void PushPose(ColliderRecord& record);
    // A collider in a compound: note where it sits on its body; whether it still sits there.
    void KeepPlaceOnBody(ColliderRecord& record);
    bool MovedWithBody(const ColliderRecord& record) const;
    void ApplySettings(BodyRecord& record);
    void ApplyLocks(BodyRecord& record);
    void RefreshShape(BodyRecord& record);
    void AddToWorld(BodyRecord& record);
    void WriteBack();
    void CollectTouches();

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<OverlapDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btCollisionShape> emptyShape_;  // the shape of a body with no collider yet

    // By id, so that every pass over them runs in the order they started taking part. A record
    // without its component has been dropped and waits to be swept out (the husks counted).
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::size_t colliderHusks_ = 0;
    std::size_t bodyHusks_ = 0;
    std::unordered_map<const Collider*, ColliderRecord*> colliderIndex_;
    std::unordered_map<const RigidBody*, BodyRecord*> bodyIndex_;
    std::vector<std::shared_ptr<Collider>> wantedColliders_;
    std::vector<std::shared_ptr<RigidBody>> wantedBodies_;
    std::vector<Touch> touches_;
    std::uint64_t nextId_ = 0;
};

}  // namespace platform
