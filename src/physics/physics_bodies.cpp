#include "physics/physics_bodies.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numeric>

#include "engine/scene_object.h"
#include "physics/collider.h"
#include "physics/physics_overlaps.h"
#include "physics/rigid_body.h"

namespace platform {

namespace {

// What meets what. Rays cast in Bullet's default group (a vehicle's wheels) meet solid things and
// pass through trigger volumes.
constexpr int kRayGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kDynamicGroup = 1 << 6;
constexpr int kKinematicGroup = 1 << 7;
constexpr int kStaticGroup = 1 << 8;
constexpr int kTriggerGroup = 1 << 9;
constexpr int kDynamicMask = kDynamicGroup | kKinematicGroup | kStaticGroup | kTriggerGroup | kRayGroup;
constexpr int kKinematicMask = kDynamicGroup | kTriggerGroup | kRayGroup;
constexpr int kStaticMask = kDynamicGroup | kRayGroup;
constexpr int kTriggerMask = kDynamicGroup | kKinematicGroup;

// The user index of the world's objects says what their user pointer is.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

constexpr float kGravity = -9.81f;
constexpr float kBoxMargin = 0.04f;  // Bullet's default, taken from inside the box
constexpr float kThinnest = 1e-4f;   // no volume is thinner than this
constexpr float kLightest = 1e-3f;   // a dynamic body weighs at least a gram

// Records are kept by id, which grows as they start taking part. A dropped record stays in the list
// as a husk without its component until husks are half of the list, then all go at once: a scene of
// many colliders leaving one by one (its unload) costs time in proportion to them, not their square.
template <typename Record>
void EraseById(std::vector<std::unique_ptr<Record>>& records, std::size_t& husks, std::uint64_t id) {
    const auto it = std::lower_bound(
        records.begin(), records.end(), id,
        [](const std::unique_ptr<Record>& r, std::uint64_t wanted) { return r->id < wanted; });
    if (it == records.end() || (*it)->id != id || !(*it)->component) return;
    (*it)->component.reset();
    if (++husks * 2 <= records.size()) return;
    std::erase_if(records, [](const std::unique_ptr<Record>& r) { return !r->component; });
    husks = 0;
}

// Colliders placed in one step from which they are added in a scattered order (Settle).
constexpr std::size_t kScatteredBatch = 1024;

// 0 to n - 1 in steps of about n / 1.618 (the golden ratio), wrapping around: each next index
// lands in the largest gap left so far, and the same n always gives the same order.
std::vector<std::size_t> ScatteredOrder(std::size_t n) {
    std::size_t step =
        std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<double>(n) * 0.6180339887));
    while (std::gcd(step, n) != 1) ++step;
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0, at = 0; i < n; ++i, at = (at + step) % n) order[i] = at;
    return order;
}

// Room for contacts and pair tests made up front. A city has pairs in the tens; Bullet's default of
// thousands of each costs more to set up than a short run's whole physics. Past it, Bullet takes
// more from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo sizes;
    sizes.m_defaultMaxPersistentManifoldPoolSize = 256;
    sizes.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return sizes;
}

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// Changes whenever the object's world pose may have: a transform written on it or on one of its
// parents, or another parent. Up to an object above it, its pose relative to that one. Only ever
// compared for equality.
std::uint64_t PoseStamp(const SceneObject& object, const SceneObject* upTo = nullptr) {
    std::uint64_t h = 0;
    for (const SceneObject* o = &object; o && o != upTo; o = o->parent())
        h = (h + reinterpret_cast<std::uintptr_t>(o)) * 0x9e3779b97f4a7c15ull + o->transform().changeCount();
    return h;
}

// The scale an object and its parents give what it carries, when each is the same on every axis
// (so that however they turn, nothing under them changes size or shape); 0 otherwise.
float UniformScale(const SceneObject& object) {
    float scale = 1;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        const glm::vec3& s = o->transform().localScale();
        if (s.x != s.y || s.x != s.z) return 0;
        scale *= s.x;
    }
    return scale;
}

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;  // of the object in the world, each axis
};

// Where a collider's volume is in the world: its center through the object's matrix.
Pose PoseOf(const Collider& collider) {
    const Transform& t = collider.object().transform();
    const glm::mat4 m = t.worldMatrix();
    const glm::vec3 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                          glm::length(glm::vec3(m[2])));
    return {glm::vec3(m * glm::vec4(collider.center, 1.0f)), t.rotation(), scale};
}

// Scales read from a turned matrix differ in their last bits from turn to turn: such a scale is
// the same one.
bool SameScale(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), 1e-5f * glm::max(glm::abs(b), glm::vec3(1.0f))));
}

btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// A pose in the world, as seen from the object that carries a body.
btTransform Within(const SceneObject& carrier, const Pose& pose) {
    const Transform& t = carrier.transform();
    const glm::quat inverse = glm::inverse(t.rotation());
    return ToBt(inverse * (pose.position - t.position()), inverse * pose.rotation);
}

// The volume at the object's scale.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const glm::vec3& scale) {
    if (c.shape == "sphere")
        return std::make_unique<btSphereShape>(
            std::max(kThinnest, std::abs(c.radius) * std::max({scale.x, scale.y, scale.z})));
    if (c.shape == "capsule") {
        const float radius = std::max(kThinnest, std::abs(c.radius) * std::max(scale.x, scale.z));
        // Bullet measures a capsule between the centres of its end caps.
        return std::make_unique<btCapsuleShape>(radius,
                                                std::max(0.0f, std::abs(c.height) * scale.y - 2 * radius));
    }
    const glm::vec3 half = glm::max(glm::abs(c.size) * scale * 0.5f, glm::vec3(kThinnest));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

}  // namespace

struct PhysicsBodies::BodyRecord {
    std::shared_ptr<RigidBody> component;
    std::uint64_t id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> colliders;  // placed on it: the solid ones in its compound
    std::uint64_t stamp = 0;
    // The settings the body was last given, so that changed ones are seen.
    float mass = 0;
    bool kinematic = false;
    bool gravity = true;
    unsigned locks = kLockNone;
};

struct PhysicsBodies::ColliderRecord {
    std::shared_ptr<Collider> component;
    std::uint64_t id = 0;
    bool placed = false;
    bool trigger = false;
    BodyRecord* body = nullptr;  // the body it is part of, or none when static
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> own;  // a static body or trigger volume of its own; none in a compound
    glm::vec3 scale{1.0f};                   // the world scale the shape was made for
    std::uint64_t stamp = 0;
    // In a compound: its pose relative to the body's object, and that object's uniform scale, as
    // last placed; while both hold, it has only moved with the body.
    std::uint64_t relativeStamp = 0;
    float carrierScale = 0;
};

PhysicsBodies::PhysicsBodies()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<OverlapDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      emptyShape_(std::make_unique<btEmptyShape>()) {
    world_->setGravity(btVector3(0, kGravity, 0));
    // Objects that do not move keep their bounds until they are moved (PushPose updates them).
    world_->setForceUpdateAllAabbs(false);
}

PhysicsBodies::~PhysicsBodies() {
    for (auto& r : colliders_)
        if (r->own) world_->removeCollisionObject(r->own.get());
    for (auto& r : bodies_)
        if (r->component) world_->removeRigidBody(r->body.get());
}

void PhysicsBodies::Want(Collider& collider) {
    wantedColliders_.push_back(collider.Self<Collider>());
}

void PhysicsBodies::Want(RigidBody& body) {
    wantedBodies_.push_back(body.Self<RigidBody>());
}

PhysicsBodies::ColliderRecord& PhysicsBodies::RecordOf(Collider& collider) {
    if (auto it = colliderIndex_.find(&collider); it != colliderIndex_.end()) return *it->second;
    auto record = std::make_unique<ColliderRecord>();
    record->component = collider.Self<Collider>();
    record->id = ++nextId_;
    ColliderRecord& r = *record;
    colliderIndex_[&collider] = &r;
    colliders_.push_back(std::move(record));
    return r;
}

PhysicsBodies::BodyRecord* PhysicsBodies::FindBody(const RigidBody& body) const {
    auto it = bodyIndex_.find(&body);
    return it == bodyIndex_.end() ? nullptr : it->second;
}

btRigidBody* PhysicsBodies::ExistingBodyOf(const RigidBody& body) const {
    BodyRecord* r = FindBody(body);
    return r ? r->body.get() : nullptr;
}

btRigidBody* PhysicsBodies::BodyOf(RigidBody& body) {
    if (BodyRecord* r = FindBody(body)) return r->body.get();
    if (!body.liveAndEnabled()) return nullptr;
    return MakeBody(body).body.get();
}

PhysicsBodies::BodyRecord& PhysicsBodies::MakeBody(RigidBody& component) {
    auto record = std::make_unique<BodyRecord>();
    BodyRecord& r = *record;
    r.component = component.Self<RigidBody>();
    r.id = ++nextId_;
    r.compound = std::make_unique<btCompoundShape>();
    SceneObject& object = component.object();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, emptyShape_.get());
    info.m_startWorldTransform = ToBt(object.transform().position(), object.transform().rotation());
    r.body = std::make_unique<btRigidBody>(info);
    r.body->setUserPointer(&r);
    r.body->setUserIndex(kBodyObject);
    r.body->setLinearVelocity(ToBt(component.startVelocity_));
    r.body->setAngularVelocity(ToBt(component.startAngularVelocity_));
    component.startVelocity_ = component.startAngularVelocity_ = glm::vec3(0.0f);
    r.stamp = PoseStamp(object);
    bodyIndex_[&component] = &r;
    bodies_.push_back(std::move(record));
    ApplySettings(r);
    ApplyLocks(r);

    // The colliders on and under the object become part of the body, unless a body further down
    // takes them; static ones and those of a body further up move over.
    std::vector<SceneObject*> pending{&object};
    while (!pending.empty()) {
        SceneObject* o = pending.back();
        pending.pop_back();
        for (const auto& c : o->components()) {
            auto* collider = dynamic_cast<Collider*>(c.get());
            if (!collider || !collider->liveAndEnabled() || BodyAbove(*o) != &component) continue;
            if (auto it = colliderIndex_.find(collider); it != colliderIndex_.end()) Unplace(*it->second);
            Place(*collider);
        }
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) pending.push_back(it->get());
    }
    return r;
}

void PhysicsBodies::Place(Collider& collider) {
    ColliderRecord& r = RecordOf(collider);
    if (r.placed) return;
    BodyRecord* owner = nullptr;
    if (RigidBody* above = BodyAbove(collider.object())) {
        owner = FindBody(*above);
        // Making the body places every collider under it, this one too.
        if (!owner) {
            MakeBody(*above);
            return;
        }
    }
    const Pose pose = PoseOf(collider);
    r.trigger = collider.isTrigger;
    r.scale = pose.scale;
    r.shape = MakeShape(collider, pose.scale);
    r.shape->setUserPointer(&r);
    r.body = owner;
    r.stamp = PoseStamp(collider.object());
    r.placed = true;
    if (owner) owner->colliders.push_back(&r);
    if (owner && !r.trigger) {
        KeepPlaceOnBody(r);
        owner->compound->addChildShape(Within(owner->component->object(), pose), r.shape.get());
        RefreshShape(*owner);
        return;
    }
    const btTransform where = ToBt(pose.position, pose.rotation);
    if (r.trigger) {
        auto volume = std::make_unique<btCollisionObject>();
        volume->setCollisionShape(r.shape.get());
        volume->setWorldTransform(where);
        volume->setCollisionFlags(volume->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // A trigger volume carried by a body never tells of that body's own colliders.
        if (owner) volume->setIgnoreCollisionCheck(owner->body.get(), true);
        world_->addCollisionObject(volume.get(), kTriggerGroup, kTriggerMask);
        // At rest, as the simulation keeps static bodies: its bounds are not refreshed each step,
        // only when it is moved (PushPose).
        volume->setActivationState(ISLAND_SLEEPING);
        r.own = std::move(volume);
    } else {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r.shape.get());
        info.m_startWorldTransform = where;
        auto fixed = std::make_unique<btRigidBody>(info);
        world_->addRigidBody(fixed.get(), kStaticGroup, kStaticMask);
        r.own = std::move(fixed);
    }
    r.own->setUserPointer(&r);
    r.own->setUserIndex(kColliderObject);
}

void PhysicsBodies::Unplace(ColliderRecord& r) {
    if (!r.placed) return;
    if (r.own) {
        world_->removeCollisionObject(r.own.get());
        r.own.reset();
    } else if (r.body) {
        r.body->compound->removeChildShape(r.shape.get());
        RefreshShape(*r.body);
    }
    if (r.body) std::erase(r.body->colliders, &r);
    r.shape.reset();
    r.body = nullptr;
    r.placed = false;
}

std::uint64_t PhysicsBodies::Drop(Collider& collider) {
    auto it = colliderIndex_.find(&collider);
    if (it == colliderIndex_.end()) return 0;
    ColliderRecord& r = *it->second;
    const std::uint64_t id = r.id;
    Unplace(r);
    colliderIndex_.erase(it);
    EraseById(colliders_, colliderHusks_, id);
    return id;
}

void PhysicsBodies::Drop(RigidBody& component) {
    BodyRecord* r = FindBody(component);
    if (!r) return;
    const std::vector<ColliderRecord*> colliders = r->colliders;
    for (ColliderRecord* c : colliders) {
        Unplace(*c);
        wantedColliders_.push_back(c->component);
    }
    world_->removeRigidBody(r->body.get());
    component.startVelocity_ = component.startAngularVelocity_ = glm::vec3(0.0f);
    bodyIndex_.erase(&component);
    EraseById(bodies_, bodyHusks_, r->id);
}

void PhysicsBodies::RefreshShape(BodyRecord& r) {
    const bool empty = r.compound->getNumChildShapes() == 0;
    r.body->setCollisionShape(empty ? emptyShape_.get() : r.compound.get());
    if (r.kinematic) {
        r.body->setMassProps(0, btVector3(0, 0, 0));
        // A body of no mass reads as static; a kinematic one must not, or it would not move.
        r.body->setCollisionFlags((r.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        // Until a collider gives it a shape, it turns like a ball of one metre.
        btVector3 inertia(0.4f * r.mass, 0.4f * r.mass, 0.4f * r.mass);
        if (!empty) {
            r.compound->recalculateLocalAabb();
            r.compound->calculateLocalInertia(r.mass, inertia);
        }
        r.body->setMassProps(r.mass, inertia);
    }
    r.body->updateInertiaTensor();
    if (r.body->isInWorld()) {
        // Contacts made with the old shape are dropped; the next step finds them anew.
        world_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(r.body->getBroadphaseHandle(),
                                                                                dispatcher_.get());
        world_->updateSingleAabb(r.body.get());
    }
}

void PhysicsBodies::AddToWorld(BodyRecord& r) {
    world_->addRigidBody(r.body.get(), r.kinematic ? kKinematicGroup : kDynamicGroup,
                         r.kinematic ? kKinematicMask : kDynamicMask);
    // Bodies never sleep: a body at rest must still notice what game code moves onto it.
    r.body->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsBodies::ApplySettings(BodyRecord& r) {
    const RigidBody& b = *r.component;
    const float mass = std::max(b.mass, kLightest);
    if (!r.body->isInWorld() || b.isKinematic != r.kinematic || mass != r.mass) {
        if (r.body->isInWorld()) world_->removeRigidBody(r.body.get());
        r.kinematic = b.isKinematic;
        r.mass = mass;
        r.body->setCollisionFlags(r.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        RefreshShape(r);
        AddToWorld(r);
        r.gravity = !b.useGravity;  // gravity is given again below
    }
    if (b.useGravity != r.gravity) {
        r.gravity = b.useGravity;
        const int flags = r.body->getFlags();
        r.body->setFlags(r.gravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
        r.body->setGravity(r.gravity ? world_->getGravity() : btVector3(0, 0, 0));
    }
}

std::optional<glm::vec3> PhysicsBodies::VelocityOf(const RigidBody& body, Motion motion) const {
    const BodyRecord* r = FindBody(body);
    if (!r) return std::nullopt;
    return ToGlm(motion == Motion::Linear ? r->body->getLinearVelocity() : r->body->getAngularVelocity());
}

bool PhysicsBodies::SetVelocity(RigidBody& body, Motion motion, const glm::vec3& velocity) {
    btRigidBody* b = BodyOf(body);
    if (!b) return false;
    if (motion == Motion::Linear)
        b->setLinearVelocity(ToBt(velocity));
    else
        b->setAngularVelocity(ToBt(velocity));
    return true;
}

void PhysicsBodies::AddForce(RigidBody& body, const glm::vec3& force) {
    if (btRigidBody* b = BodyOf(body)) b->applyCentralForce(ToBt(force));
}

void PhysicsBodies::ApplyLocks(RigidBody& body) {
    if (BodyRecord* r = FindBody(body)) ApplyLocks(*r);
}

void PhysicsBodies::ApplyLocks(BodyRecord& r) {
    const unsigned locks = r.component->locks();
    auto free_axes = [locks](unsigned x, unsigned y, unsigned z) {
        return btVector3(locks & x ? 0.0f : 1.0f, locks & y ? 0.0f : 1.0f, locks & z ? 0.0f : 1.0f);
    };
    const btVector3 linear = free_axes(kLockPositionX, kLockPositionY, kLockPositionZ);
    const btVector3 angular = free_axes(kLockRotationX, kLockRotationY, kLockRotationZ);
    // Factors alone only keep new pushes off a locked axis: the speed it has must go too.
    r.body->setLinearFactor(linear);
    r.body->setAngularFactor(angular);
    r.body->setLinearVelocity(r.body->getLinearVelocity() * linear);
    r.body->setAngularVelocity(r.body->getAngularVelocity() * angular);
    if (r.locks & ~locks) r.body->activate(true);
    r.locks = locks;
}

void PhysicsBodies::Settle() {
    const auto bodies = std::move(wantedBodies_);
    const auto colliders = std::move(wantedColliders_);
    wantedBodies_.clear();
    wantedColliders_.clear();
    for (const auto& b : bodies)
        if (b->liveAndEnabled() && !FindBody(*b)) MakeBody(*b);
    std::vector<Collider*> placing;
    for (const auto& c : colliders)
        if (c->liveAndEnabled()) placing.push_back(c.get());
    if (placing.size() < kScatteredBatch) {
        for (Collider* c : placing) Place(*c);
        return;
    }
    // The broadphase's trees take each new collider beside the one nearest to it and never rebalance:
    // a scene's worth laid out in rows, added in order, grows them as deep as the rows are long, and
    // every insertion walks that depth. Added in a scattered order the trees stay shallow and adding
    // stays near linear. The records are made in scene order first, so every pass over them keeps
    // that order.
    for (Collider* c : placing) RecordOf(*c);
    for (std::size_t i : ScatteredOrder(placing.size())) Place(*placing[i]);
}

void PhysicsBodies::PushPoses() {
    for (auto& r : bodies_) {
        if (!r->component) continue;  // dropped
        ApplySettings(*r);
        if (r->component->locks() != r->locks) ApplyLocks(*r);
        const SceneObject& object = r->component->object();
        const std::uint64_t stamp = PoseStamp(object);
        if (stamp == r->stamp) continue;
        r->stamp = stamp;
        const btTransform where = ToBt(object.transform().position(), object.transform().rotation());
        r->body->setWorldTransform(where);
        // A dynamic body jumps there; a kinematic one gets there over the step, at the speed that takes.
        // Bodies never rest: the step refreshes their bounds before it looks for pairs.
        if (!r->kinematic) r->body->setInterpolationWorldTransform(where);
    }
    // By index: placing a collider again may start others taking part.
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->placed) PushPose(*colliders_[i]);
}

void PhysicsBodies::PushPose(ColliderRecord& r) {
    Collider& collider = *r.component;
    // A placed collider is live; had it lost its object, it would leave before the next step.
    const SceneObject* object = collider.objectOrNull();
    if (!object) return;
    const std::uint64_t stamp = PoseStamp(*object);
    if (stamp == r.stamp) return;
    r.stamp = stamp;
    if (!r.own && MovedWithBody(r)) return;
    const Pose pose = PoseOf(collider);
    if (!SameScale(pose.scale, r.scale)) {
        Unplace(r);
        Place(collider);
        return;
    }
    if (r.own) {
        r.own->setWorldTransform(ToBt(pose.position, pose.rotation));
        world_->updateSingleAabb(r.own.get());
        return;
    }
    btCompoundShape& compound = *r.body->compound;
    KeepPlaceOnBody(r);
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (compound.getChildShape(i) == r.shape.get())
            compound.updateChildTransform(i, Within(r.body->component->object(), pose));
    world_->updateSingleAabb(r.body->body.get());
}

void PhysicsBodies::KeepPlaceOnBody(ColliderRecord& r) {
    const SceneObject& carrier = r.body->component->object();
    r.relativeStamp = PoseStamp(r.component->object(), &carrier);
    r.carrierScale = UniformScale(carrier);
}

bool PhysicsBodies::MovedWithBody(const ColliderRecord& r) const {
    const SceneObject& carrier = r.body->component->object();
    return r.carrierScale != 0 && PoseStamp(r.component->object(), &carrier) == r.relativeStamp &&
           UniformScale(carrier) == r.carrierScale;
}

void PhysicsBodies::WriteBack() {
    for (auto& r : bodies_) {
        if (!r->component || r->kinematic) continue;
        SceneObject& object = r->component->object();
        const btTransform& where = r->body->getWorldTransform();
        object.transform().SetPosition(ToGlm(where.getOrigin()));
        object.transform().SetRotation(ToGlm(where.getRotation()));
        // The physics' own write is no teleport; trigger volumes it carries follow at the next push.
        r->stamp = PoseStamp(object);
        for (ColliderRecord* c : r->colliders)
            if (!c->own) c->stamp = PoseStamp(c->component->object());
    }
}

void PhysicsBodies::CollectTouches() {
    touches_.clear();
    // A pair of colliders as the contacts of a step name it: the trigger volume first.
    auto add = [this](ColliderRecord* a, ColliderRecord* b, bool touching) {
        if (!a || !b || a == b || (a->trigger && b->trigger)) return;
        if (b->trigger) std::swap(a, b);
        touches_.push_back({{a->component, a->id}, {b->component, b->id}, a->trigger, touching});
    };
    for (const OverlapDispatcher::Near& n : dispatcher_->nearVolumes())
        add(static_cast<ColliderRecord*>(n.a->getUserPointer()),
            static_cast<ColliderRecord*>(n.b->getUserPointer()), n.touching);
    // The collider a contact names on one side: an object's own, or a compound's child by index.
    auto collider_at = [](const btCollisionObject* o, int index) -> ColliderRecord* {
        if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRecord*>(o->getUserPointer());
        if (o->getUserIndex() != kBodyObject) return nullptr;
        const btCompoundShape& compound = *static_cast<BodyRecord*>(o->getUserPointer())->compound;
        if (o->getCollisionShape() != &compound) return nullptr;
        if (index < 0 || index >= compound.getNumChildShapes()) {
            if (compound.getNumChildShapes() != 1) return nullptr;
            index = 0;
        }
        return static_cast<ColliderRecord*>(compound.getChildShape(index)->getUserPointer());
    };
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        // Each pair of compound children has a manifold of its own: every point names the same two.
        const btManifoldPoint& first = m->getContactPoint(0);
        bool overlapping = false;
        for (int j = 0; j < m->getNumContacts(); ++j)
            overlapping = overlapping || m->getContactPoint(j).getDistance() < 0;
        add(collider_at(m->getBody0(), first.m_index0), collider_at(m->getBody1(), first.m_index1),
            overlapping);
    }
}

std::vector<Touch>& PhysicsBodies::Step(double seconds) {
    Settle();
    PushPoses();
    // One step of exactly that length: no sub-steps, no time carried over.
    world_->stepSimulation(static_cast<btScalar>(seconds), 0);
    WriteBack();
    CollectTouches();
    return touches_;
}

}  // namespace platform
