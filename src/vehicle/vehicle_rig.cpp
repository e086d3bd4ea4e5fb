#include "vehicle/vehicle_rig.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "vehicle/vehicle.h"

namespace platform {

namespace {

// How much of a tyre's sideways force rolls the body: a tall bus would tip over at full lock.
constexpr btScalar kRollInfluence = 0.05f;
// A spring compresses more easily than it rebounds: compression damping as a share of rebound.
constexpr btScalar kCompressionShare = 0.6f;
// The largest load one wheel may carry, in multiples of the bus's weight. Bullet's default cap of
// 6000 N would leave a 12-tonne bus sitting on its belly.
constexpr btScalar kWheelLoadLimit = 4;
constexpr btScalar kGravity = 9.81f;
// Room for rounding around the reach of the wheels' rays.
constexpr btScalar kReachMargin = 1.01f;

}  // namespace

// Where a ray first meets a box, exactly. Bullet's own ray test treats a box as any convex shape
// and strays by centimetres on a box the size of a road, or misses it altogether.
struct BoxHit {
    btScalar fraction = 1;
    btVector3 point;
    btVector3 normal;
    const btCollisionObject* object = nullptr;

    // Take the hit of the ray from..to on the box object, when it is nearer than the one held.
    void Test(const btCollisionObject& box, const btVector3& from, const btVector3& to) {
        const btTransform& where = box.getWorldTransform();
        const btVector3 half =
            static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
        const btVector3 start = where.invXform(from);
        const btVector3 along = where.invXform(to) - start;
        btScalar enter = 0, leave = 1;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (btFabs(along[i]) < SIMD_EPSILON) {
                if (btFabs(start[i]) > half[i]) return;
                continue;
            }
            btScalar near = (-half[i] - start[i]) / along[i];
            btScalar far = (half[i] - start[i]) / along[i];
            if (near > far) std::swap(near, far);
            if (near > enter) {
                enter = near;
                axis = i;
            }
            leave = std::min(leave, far);
            if (enter > leave) return;
        }
        // A ray that starts inside the box (axis -1) does not meet its surface.
        if (axis < 0 || enter >= fraction) return;
        btVector3 n(0, 0, 0);
        n[axis] = along[axis] > 0 ? -1 : 1;
        fraction = enter;
        point = from.lerp(to, enter);
        normal = where.getBasis() * n;
        object = &box;
    }
};

// Whether the ray from..to comes within an object's bounds in the world, which hold all of it.
bool Crosses(const btVector3& from, const btVector3& to, const btBroadphaseProxy& proxy) {
    const btVector3 along = to - from;
    btScalar enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(along[i]) < SIMD_EPSILON) {
            if (from[i] < proxy.m_aabbMin[i] || from[i] > proxy.m_aabbMax[i]) return false;
            continue;
        }
        btScalar near = (proxy.m_aabbMin[i] - from[i]) / along[i];
        btScalar far = (proxy.m_aabbMax[i] - from[i]) / along[i];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    return true;
}

// The closest solid surface along a wheel's ray, leaving out the bus itself and trigger volumes.
// What it hit is given to the wheel as a fixed body, as Bullet's own ray caster does: the road
// does not move under a wheel. What the rays may meet is looked up once a step for all the wheels.
class VehicleRig::RoadFinder : public btVehicleRaycaster {
public:
    RoadFinder(btCollisionWorld& world, const btCollisionObject& self) : world_(world), self_(self) {
        road_.setMassProps(0, btVector3(0, 0, 0));
    }

    // Take what stands within reach of a point, for the rays of the coming step.
    void Gather(const btVector3& center, btScalar reach) {
        near_.clear();
        Collect collect(*this);
        const btVector3 extent(reach, reach, reach);
        world_.getBroadphase()->aabbTest(center - extent, center + extent, collect);
    }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        BoxHit box;
        btCollisionWorld::ClosestRayResultCallback hit(from, to);
        const btTransform fromWhere(btQuaternion::getIdentity(), from);
        const btTransform toWhere(btQuaternion::getIdentity(), to);
        for (btCollisionObject* object : near_) {
            // As Bullet's own pass over the world: nothing is nearer than a hit at the very start.
            if (hit.m_closestHitFraction == 0) break;
            // Boxes are tested exactly on the side, the rest by Bullet, when the ray comes near them.
            if (object->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE)
                box.Test(*object, from, to);
            else if (Crosses(from, to, *object->getBroadphaseHandle()))
                btCollisionWorld::rayTestSingle(fromWhere, toWhere, object, object->getCollisionShape(),
                                                object->getWorldTransform(), hit);
        }
        if (box.object && (!hit.hasHit() || box.fraction <= hit.m_closestHitFraction)) {
            result.m_hitPointInWorld = box.point;
            result.m_hitNormalInWorld = box.normal;
            result.m_distFraction = box.fraction;
            return &road_;
        }
        if (!hit.hasHit()) return nullptr;
        result.m_hitPointInWorld = hit.m_hitPointWorld;
        result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
        result.m_distFraction = hit.m_closestHitFraction;
        return &road_;
    }

private:
    // What a wheel may stand on: solid, not the bus, and in the rays' collision filter.
    struct Collect : btBroadphaseAabbCallback {
        explicit Collect(RoadFinder& finder) : finder(finder) {}
        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (object != &finder.self_ && object->hasContactResponse() &&
                finder.filter_.needsCollision(object->getBroadphaseHandle()))
                finder.near_.push_back(object);
            return true;
        }
        RoadFinder& finder;
    };

    btCollisionWorld& world_;
    const btCollisionObject& self_;
    btCollisionWorld::ClosestRayResultCallback filter_{btVector3(0, 0, 0), btVector3(0, 0, 0)};
    std::vector<btCollisionObject*> near_;
    btRigidBody road_{0, nullptr, nullptr};
};

VehicleRig::VehicleRig(btCollisionWorld& world, btRigidBody& chassis, const Vehicle& settings)
    : world_(world), chassis_(chassis), road_(std::make_unique<RoadFinder>(world, chassis)) {
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &chassis, road_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
    for (const VehicleWheel& w : settings.wheels)
        vehicle_->addWheel(btVector3(w.position.x, w.position.y, w.position.z), btVector3(0, -1, 0),
                           btVector3(-1, 0, 0), settings.suspensionLength, w.radius, tuning, w.steered);
    Tune(settings);
}

VehicleRig::~VehicleRig() = default;

bool VehicleRig::Fits(const btCollisionWorld& world, const btRigidBody& chassis,
                      const Vehicle& settings) const {
    return &world == &world_ && &chassis == &chassis_ &&
           static_cast<std::size_t>(vehicle_->getNumWheels()) == settings.wheels.size();
}

void VehicleRig::Tune(const Vehicle& settings) {
    const btScalar mass = chassis_.getInvMass() > 0 ? 1 / chassis_.getInvMass() : 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const VehicleWheel& w = settings.wheels[static_cast<std::size_t>(i)];
        btWheelInfo& info = vehicle_->getWheelInfo(i);
        info.m_chassisConnectionPointCS = btVector3(w.position.x, w.position.y, w.position.z);
        info.m_wheelsRadius = w.radius;
        info.m_bIsFrontWheel = w.steered;
        info.m_suspensionRestLength1 = settings.suspensionLength;
        info.m_maxSuspensionTravelCm = settings.suspensionLength * 100;
        info.m_suspensionStiffness = settings.suspensionStiffness;
        info.m_wheelsDampingRelaxation = settings.suspensionDamping;
        info.m_wheelsDampingCompression = settings.suspensionDamping * kCompressionShare;
        info.m_frictionSlip = settings.grip;
        info.m_maxSuspensionForce = mass * kGravity * kWheelLoadLimit;
        info.m_rollInfluence = kRollInfluence;
    }
}

void VehicleRig::Step(const Vehicle& settings, const Forces& forces, double step_seconds) {
    Tune(settings);
    const int wheels = vehicle_->getNumWheels();
    if (wheels == 0) return;
    const auto driven = std::count_if(settings.wheels.begin(), settings.wheels.end(),
                                      [](const VehicleWheel& w) { return w.driven; });
    const auto step = static_cast<btScalar>(step_seconds);
    const btScalar share = 1 / static_cast<btScalar>(wheels);
    for (int i = 0; i < wheels; ++i) {
        const VehicleWheel& w = settings.wheels[static_cast<std::size_t>(i)];
        // A wheel either pulls or holds against its rolling, never both: one that pulls does so
        // less its share of the rolling resistance, one that cannot pull that much rolls.
        btScalar pull = w.driven ? forces.drive / static_cast<btScalar>(driven) : 0;
        const btScalar rolling = forces.rolling * share;
        pull = std::fabs(pull) > rolling ? pull - std::copysign(rolling, pull) : 0;
        btScalar brake = std::max(forces.brake * share, rolling);
        if (!w.steered) brake = std::max(brake, forces.handbrake * share);
        vehicle_->applyEngineForce(pull, i);
        // Bullet takes a wheel's brake as the largest impulse it may put against its rolling in a step.
        vehicle_->setBrake(brake * step, i);
        vehicle_->setSteeringValue(w.steered ? forces.steer : 0, i);
    }
    // Every wheel's ray lies within this reach of the chassis' position, however it is turned.
    btScalar reach = 0;
    for (int i = 0; i < wheels; ++i) {
        const btWheelInfo& info = vehicle_->getWheelInfo(i);
        reach = btMax(reach, info.m_chassisConnectionPointCS.length() + info.getSuspensionRestLength() +
                                 info.m_wheelsRadius);
    }
    road_->Gather(vehicle_->getChassisWorldTransform().getOrigin(), reach * kReachMargin);
    vehicle_->updateVehicle(step);
}

}  // namespace platform
