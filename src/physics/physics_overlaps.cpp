#include "physics/physics_overlaps.h"

#include <btBulletDynamicsCommon.h>

#include "physics/physics_gaps.h"

namespace platform {

namespace {

bool Immovable(const btCollisionObject& o) {
    if (o.isStaticOrKinematicObject()) return true;
    const btRigidBody* body = btRigidBody::upcast(&o);
    return body && body->getLinearFactor().isZero() && body->getAngularFactor().isZero();
}

// Whether a pair of objects is only told: either is a trigger volume, or neither can be moved.
bool OnlyTold(const btCollisionObject& a, const btCollisionObject& b) {
    return !a.hasContactResponse() || !b.hasContactResponse() || (Immovable(a) && Immovable(b));
}

// The contact breaking distance the simulation gives a pair's contacts.
btScalar BreakingDistance(const btCollisionDispatcher& dispatcher, const btCollisionObject& a,
                          const btCollisionObject& b) {
    if (!(dispatcher.getDispatcherFlags() &
          btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD))
        return gContactBreakingThreshold;
    return btMin(a.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                 b.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold));
}

// Each convex volume of an object where it stands: the children of a compound, or its own shape.
template <typename Visit>
void ForEachVolume(const btCollisionObject& o, Visit&& visit) {
    const btCollisionShape& shape = *o.getCollisionShape();
    const btTransform& where = o.getWorldTransform();
    if (shape.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const btCollisionShape& child = *compound.getChildShape(i);
            if (child.isConvex())
                visit(static_cast<const btConvexShape&>(child), where * compound.getChildTransform(i));
        }
    } else if (shape.isConvex()) {
        visit(static_cast<const btConvexShape&>(shape), where);
    }
}

}  // namespace

OverlapDispatcher::OverlapDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    setNearCallback(&OverlapDispatcher::NearCallback);
}

void OverlapDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                                  btDispatcher* dispatcher) {
    near_.clear();
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
}

void OverlapDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
    auto& self = static_cast<OverlapDispatcher&>(dispatcher);
    const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!OnlyTold(a, b)) {
        defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // The simulation's contacts of a pair that was felt until now go, with their points.
    if (pair.m_algorithm) {
        pair.m_algorithm->~btCollisionAlgorithm();
        self.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
    }
    if (self.needsCollision(&a, &b)) self.TestVolumes(a, b);
}

void OverlapDispatcher::TestVolumes(const btCollisionObject& a, const btCollisionObject& b) {
    btScalar breaking = -1;  // worked out for the first volumes that may meet
    const btTransform& objectA = a.getWorldTransform();
    const btTransform& objectB = b.getWorldTransform();
    ForEachVolume(a, [&](const btConvexShape& va, const btTransform& ta) {
        btVector3 minA, maxA;
        va.getAabb(ta, minA, maxA);
        ForEachVolume(b, [&](const btConvexShape& vb, const btTransform& tb) {
            // The simulation tests only volumes whose bounding boxes overlap.
            btVector3 minB, maxB;
            vb.getAabb(tb, minB, maxB);
            if (!TestAabbAgainstAabb2(minA, maxA, minB, maxB)) return;
            if (breaking < 0) breaking = BreakingDistance(*this, a, b);
            const Meeting meeting = Meet({va, ta, objectA}, {vb, tb, objectB}, breaking);
            if (meeting.near) near_.push_back({&va, &vb, meeting.touching});
        });
    });
}

}  // namespace platform
