// Collisions: a solid contact that begins is told once to both sides, naming the other object and
// its collider; not again while it lasts; again when a new contact begins. Trigger volumes and
// static colliders alone never collide.

#include "physics_fixture.h"

namespace physicstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two floating carts on one line, 6 m apart between their faces, and a hurdle on the ground.
constexpr const char* kCartsScene = R"({"objects": [
  {"name": "Left", "position": [-4, 1, 0], "components": [
     {"type": "RigidBody", "mass": 100, "useGravity": false}, {"type": "Collider", "shape": "box", "size": [2, 1, 1]},
     {"type": "ContactProbe"}]},
  {"name": "Right", "position": [4, 1, 0], "components": [
     {"type": "RigidBody", "mass": 100, "useGravity": false}, {"type": "Collider", "shape": "sphere", "radius": 1},
     {"type": "ContactProbe"}]},
  {"name": "Hurdle", "tag": "Hurdle", "position": [0, 1, 6], "components": [
     {"type": "Collider", "shape": "capsule", "radius": 0.5, "height": 2}, {"type": "ContactProbe"}]},
  {"name": "Wall", "position": [0, 1, 6.5], "components": [{"type": "Collider", "shape": "box"}]}
]})";

class CollisionTest : public PhysicsTest {
public:
    CollisionTest() { LoadJson(kCartsScene); }
};

TEST_F(CollisionTest, AContactThatBeginsIsToldOnceToBothSidesAndAgainOnlyWhenANewOneBegins) {
    Body("/Left").SetVelocity({3, 0, 0});
    Body("/Right").SetVelocity({-3, 0, 0});
    std::vector<std::string> told;
    for (int step = 0; step < 100 && told.empty(); ++step) {
        Steps(1);
        told = TakeContacts();
    }
    EXPECT_THAT(told, ElementsAre("Left collision /Right", "Right collision /Left"));
    // Pressed together, they stay in contact: nothing more is told.
    Body("/Left").SetVelocity({0.5f, 0, 0});
    Body("/Right").SetVelocity({-0.5f, 0, 0});
    Steps(30);
    EXPECT_THAT(TakeContacts(), IsEmpty());
    // Pulled apart and driven together again: a new contact.
    Obj("/Left").transform().SetPosition({-6, 1, 0});
    Body("/Left").SetVelocity({4, 0, 0});
    Body("/Right").SetVelocity({0, 0, 0});
    told.clear();
    for (int step = 0; step < 100 && told.empty(); ++step) {
        Steps(1);
        told = TakeContacts();
    }
    EXPECT_THAT(told, ElementsAre("Left collision /Right", "Right collision /Left"));
}

TEST_F(CollisionTest, ABodyHittingAStaticHurdleIsToldAndSoIsTheHurdleTheCartFirstInSceneOrder) {
    Body("/Right").SetVelocity({0, 0, 0});
    Obj("/Right").transform().SetPosition({0, 1, 3});
    Body("/Right").SetVelocity({0, 0, 4});
    Steps(40);
    EXPECT_THAT(TakeContacts(), ElementsAre("Right collision /Hurdle", "Hurdle collision /Right"));
}

TEST_F(CollisionTest, StaticCollidersAndTriggerVolumesNeverCollide) {
    // The hurdle and the wall overlap from the start; a trigger volume is moved onto a cart.
    platform::SceneObject& zone = engine.CreateObject("Zone");
    zone.Add<platform::Collider>().isTrigger = true;
    zone.Add<ContactProbe>();
    zone.transform().SetPosition({-4, 1, 0});
    Steps(10);
    EXPECT_THAT(TakeContacts(), ElementsAre("Zone entry /Left", "Left entry /Zone"));
}

}  // namespace
}  // namespace physicstest
