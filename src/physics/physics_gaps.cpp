#include "physics/physics_gaps.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace platform {

namespace {

// Stands for no point found.
constexpr btScalar kNone = BT_LARGE_FLOAT;

// The contact points a test reports, as the simulation keeps them: stored in the two objects'
// frames, measured again from there, and dropped when they are farther apart than the breaking
// distance along their normal or across it.
class KeptPoints : public btDiscreteCollisionDetectorInterface::Result {
public:
    KeptPoints(const btTransform& a, const btTransform& b, btScalar breaking)
        : a_(a), b_(b), breaking_(breaking) {}

    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normal, const btVector3& onB, btScalar depth) override {
        if (depth > breaking_) return;
        const btVector3 onA = onB + normal * depth;
        const btVector3 worldA = a_(a_.invXform(onA));
        const btVector3 worldB = b_(b_.invXform(onB));
        const btScalar distance = (worldA - worldB).dot(normal);
        if (distance > breaking_) return;
        const btVector3 across = worldB - (worldA - normal * distance);
        if (across.dot(across) > breaking_ * breaking_) return;
        nearest_ = btMin(nearest_, distance);
    }

    bool any() const { return nearest_ != kNone; }
    Meeting meeting() const { return {any(), any() && nearest_ < 0}; }

private:
    const btTransform& a_;
    const btTransform& b_;
    btScalar breaking_;
    btScalar nearest_ = kNone;
};

btDiscreteCollisionDetectorInterface::ClosestPointInput Input(const PlacedVolume& a, const PlacedVolume& b,
                                                              btScalar reach) {
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = a.where;
    input.m_transformB = b.where;
    input.m_maximumDistanceSquared = reach * reach;
    return input;
}

Meeting Boxes(const PlacedVolume& a, const PlacedVolume& b, btScalar breaking) {
    // The box test finds points only where the boxes overlap or touch, afresh each step.
    KeptPoints points(a.object, b.object, breaking);
    btBoxBoxDetector(&static_cast<const btBoxShape&>(a.shape), &static_cast<const btBoxShape&>(b.shape))
        .getClosestPoints(Input(a, b, kNone), points, nullptr);
    return points.meeting();
}

Meeting Spheres(const PlacedVolume& a, const PlacedVolume& b, btScalar breaking) {
    const btVector3 between = a.where.getOrigin() - b.where.getOrigin();
    const btScalar length = between.length();
    const btScalar radiusA = static_cast<const btSphereShape&>(a.shape).getRadius();
    const btScalar radiusB = static_cast<const btSphereShape&>(b.shape).getRadius();
    const btScalar distance = length - (radiusA + radiusB);
    // The sphere test adds a point only where the spheres overlap; the points it has kept stay on
    // up to the breaking distance.
    if (length > radiusA + radiusB) return {distance <= breaking, false};
    const btVector3 normal = length > SIMD_EPSILON ? between / length : btVector3(1, 0, 0);
    KeptPoints points(a.object, b.object, breaking);
    points.addContactPoint(normal, b.where.getOrigin() + radiusB * normal, distance);
    return points.meeting();
}

// The core of a sphere or a capsule: the segment its margin rounds (a point, for a sphere), in the
// world. False for other shapes.
bool CoreSegment(const PlacedVolume& v, btVector3& from, btVector3& to) {
    if (v.shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        from = to = v.where.getOrigin();
        return true;
    }
    if (v.shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const auto& capsule = static_cast<const btCapsuleShape&>(v.shape);
    btVector3 end(0, 0, 0);
    end[capsule.getUpAxis()] = capsule.getHalfHeight();
    from = v.where(-end);
    to = v.where(end);
    return true;
}

// Whether a segment meets a box's core (the box less its margin).
bool SegmentMeetsBoxCore(const btVector3& from, const btVector3& to, const PlacedVolume& box) {
    const btVector3& half = static_cast<const btBoxShape&>(box.shape).getHalfExtentsWithoutMargin();
    const btVector3 start = box.where.invXform(from);
    const btVector3 along = box.where.invXform(to) - start;
    btScalar enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(along[i]) < SIMD_EPSILON) {
            if (btFabs(start[i]) > half[i]) return false;
            continue;
        }
        btScalar near = (-half[i] - start[i]) / along[i];
        btScalar far = (half[i] - start[i]) / along[i];
        if (near > far) btSwap(near, far);
        enter = btMax(enter, near);
        leave = btMin(leave, far);
        if (enter > leave) return false;
    }
    return true;
}

enum class Cores { Apart, Overlap, Unknown };

// Whether the cores of a box and a sphere or capsule overlap, worked out directly.
Cores BoxAndRoundCores(const PlacedVolume& a, const PlacedVolume& b) {
    const bool boxA = a.shape.getShapeType() == BOX_SHAPE_PROXYTYPE;
    const PlacedVolume& box = boxA ? a : b;
    const PlacedVolume& round = boxA ? b : a;
    btVector3 from, to;
    if (box.shape.getShapeType() != BOX_SHAPE_PROXYTYPE || !CoreSegment(round, from, to))
        return Cores::Unknown;
    return SegmentMeetsBoxCore(from, to, box) ? Cores::Overlap : Cores::Apart;
}

// The distance between two volumes from the one between their cores, for meetings the convex
// test gave no point for and the direct test does not cover.
Meeting ByCores(const PlacedVolume& a, const PlacedVolume& b, btScalar breaking) {
    btVector3 guess = b.where.getOrigin() - a.where.getOrigin();
    if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
    btGjkEpaSolver2::sResults result;
    if (btGjkEpaSolver2::Distance(&a.shape, a.where, &b.shape, b.where, guess, result)) {
        const btScalar distance = result.distance - a.shape.getMargin() - b.shape.getMargin();
        return {distance <= breaking, distance < 0};
    }
    // The cores overlap, or all but touch: the margins overlap then.
    return {true, true};
}

Meeting Convex(const PlacedVolume& a, const PlacedVolume& b, btScalar breaking) {
    // Overlapping cores the convex test leaves to a depth search: the volumes overlap.
    const Cores cores = BoxAndRoundCores(a, b);
    if (cores == Cores::Overlap) return {true, true};
    KeptPoints points(a.object, b.object, breaking);
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector(&a.shape, &b.shape, &simplex, nullptr)
        .getClosestPoints(Input(a, b, a.shape.getMargin() + b.shape.getMargin() + breaking), points, nullptr);
    if (points.any()) return points.meeting();
    // No point: too far apart, or so deep that the convex test leaves it to a depth search.
    return cores == Cores::Apart ? Meeting{} : ByCores(a, b, breaking);
}

}  // namespace

Meeting Meet(const PlacedVolume& a, const PlacedVolume& b, btScalar breaking) {
    const int typeA = a.shape.getShapeType();
    const int typeB = b.shape.getShapeType();
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE) return Boxes(a, b, breaking);
    if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE) return Spheres(a, b, breaking);
    return Convex(a, b, breaking);
}

}  // namespace platform
