#pragma once
// Inside the physics world: the pairs whose contacts are only told, never felt, and how they are
// found. A trigger volume bumps into nothing, and two sides that no contact can move (static
// colliders, kinematic bodies, bodies with every axis locked) push each other nowhere; for such
// pairs the simulation's own contact generation, which works out penetration depths and contact
// points step after step, is wasted work. Each step they get instead one test of each pair of their
// volumes whose bounding boxes overlap, which finds them near and touching as the simulation's own
// tests would (physics_gaps.h).
//
// A pair that stops being only told (a body unlocked with a walker inside it) goes back to the
// simulation's contacts from that step, and the other way round.

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <vector>

class btCollisionObject;
class btCollisionShape;

namespace platform {

class OverlapDispatcher : public btCollisionDispatcher {
public:
    // Two volumes near each other in a step: each a child shape of a compound or an object's own.
    struct Near {
        const btCollisionShape* a;
        const btCollisionShape* b;
        bool touching;
    };

    explicit OverlapDispatcher(btCollisionConfiguration* configuration);

    // The pairs of volumes near each other found by the last step's overlap tests.
    const std::vector<Near>& nearVolumes() const { return near_; }

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    void TestVolumes(const btCollisionObject& a, const btCollisionObject& b);

    std::vector<Near> near_;
};

}  // namespace platform
