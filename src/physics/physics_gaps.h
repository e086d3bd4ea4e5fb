#pragma once
// Inside the physics world: whether two volumes are near and whether they touch, measured as the
// simulation's own contact tests measure it, for the pairs it leaves to us (physics_overlaps.h):
//
// - boxes meet boxes square-edged, by the simulation's box test, which finds points only where they
//   overlap or touch; spheres meet spheres exactly; every other meeting rounds a box's edges by its
//   margin, by the simulation's convex test;
// - the contact points a test finds count as the simulation keeps them: measured again from the
//   frames of the two objects, and only while no farther apart than the contact breaking distance;
// - volumes that touch are near; so are volumes apart by no more than that distance, except two
//   boxes, whose points the simulation finds afresh each step.
//
// Overlapping volumes are only found to overlap: how deep is never worked out.

#include <btBulletCollisionCommon.h>

namespace platform {

// A convex volume where it stands, and the frame of the object it is part of.
struct PlacedVolume {
    const btConvexShape& shape;
    const btTransform& where;
    const btTransform& object;
};

struct Meeting {
    bool near = false;
    bool touching = false;
};

// How two volumes meet, given the contact breaking distance of their objects.
Meeting Meet(const PlacedVolume& a, const PlacedVolume& b, btScalar breaking);

}  // namespace platform
