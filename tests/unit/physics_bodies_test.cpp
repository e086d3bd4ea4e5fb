// Rigid bodies: gravity and resting on static colliders, locks that stop a body at once and
// release it, teleports by game code, kinematic bodies, bodies that come and go with their objects.

#include "physics_fixture.h"

namespace physicstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A 1 m box body above a wide static road whose top is at y = 0.
constexpr const char* kCrateOnRoad = R"({"objects": [
  {"name": "Road", "position": [0, -0.5, 0], "scale": [40, 1, 40],
   "components": [{"type": "Collider", "shape": "box"}]},
  {"name": "Crate", "position": [0, 3, 0],
   "components": [{"type": "RigidBody", "mass": 50}, {"type": "Collider", "shape": "box"}]}
]})";

TEST_F(PhysicsTest, ABodyFallsAndComesToRestOnAStaticCollider) {
    LoadJson(kCrateOnRoad);
    Steps(10);
    EXPECT_LT(Position("/Crate").y, 3.0f);
    EXPECT_LT(Body("/Crate").velocity().y, -1.0f);
    Steps(150);
    EXPECT_NEAR(Position("/Crate").y, 0.5f, 0.02f);
    EXPECT_NEAR(Body("/Crate").velocity().y, 0.0f, 0.05f);
    EXPECT_THAT(Errors(), IsEmpty());
}

}  // namespace
}  // namespace physicstest
