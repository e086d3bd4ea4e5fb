// Pairs that are only told, never felt: a trigger volume of each shape against a walker's collider
// of each shape enters in the step they first overlap and leaves in the step they part, deep
// overlaps included; a trigger volume carried by a body never hears that body; a walker through a
// body with every axis locked is told one collision, and the body unlocked with the walker in it is
// pushed away by the simulation without a second one.

#include "physics_fixture.h"

namespace physicstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The steps a walker took across x, 0.1 m a step from x = -4.05: the steps' journal lines, each
// with the step's number.
std::vector<std::string> WalkAcross(PhysicsTest& test, platform::SceneObject& walker, int steps) {
    std::vector<std::string> told;
    for (int step = 0; step < steps; ++step) {
        walker.transform().SetPosition({-4.05f + 0.1f * static_cast<float>(step), 1, 0});
        test.Steps(1);
        for (const std::string& line : test.TakeContacts()) told.push_back(std::to_string(step) + " " + line);
    }
    return told;
}

struct ShapeCase {
    const char* name;
    const char* zone;    // the trigger volume's collider fields
    const char* walker;  // the walker's
    int entry;           // the step of the entry
    int leave;           // the step of the leave
};

TEST_F(PhysicsTest, TriggerVolumesOfEveryShapeTellWalkersOfEveryShapeTheStepsTheyOverlapAndPart) {
    // Along the line through both centres, at 0.1 m a step: half widths of 1 (box, sphere) or 0.5
    // (capsule) for the zone, 0.5 for every walker. The walker starts 4.05 m to the left, so that
    // they meet and part half-way between two steps, farther than the hold past a touch.
    constexpr const char* kBox = R"("shape": "box", "size": [2, 2, 2])";
    constexpr const char* kSphere = R"("shape": "sphere", "radius": 1)";
    constexpr const char* kCapsule = R"("shape": "capsule", "radius": 0.5, "height": 3)";
    constexpr const char* kSmallBox = R"("shape": "box", "size": [1, 1, 1])";
    constexpr const char* kSmallSphere = R"("shape": "sphere", "radius": 0.5)";
    constexpr const char* kSmallCapsule = R"("shape": "capsule", "radius": 0.5, "height": 2)";
    // Overlapping from |x| < 1.5 (x = -1.45, step 26) to x = 1.55 (step 56); from |x| < 1 for the
    // capsule zone (steps 31 to 51).
    const std::vector<ShapeCase> cases = {
        {"box zone, box walker", kBox, kSmallBox, 26, 56},
        {"box zone, sphere walker", kBox, kSmallSphere, 26, 56},
        {"box zone, capsule walker", kBox, kSmallCapsule, 26, 56},
        {"sphere zone, box walker", kSphere, kSmallBox, 26, 56},
        {"sphere zone, sphere walker", kSphere, kSmallSphere, 26, 56},
        {"sphere zone, capsule walker", kSphere, kSmallCapsule, 26, 56},
        {"capsule zone, box walker", kCapsule, kSmallBox, 31, 51},
        {"capsule zone, sphere walker", kCapsule, kSmallSphere, 31, 51},
        {"capsule zone, capsule walker", kCapsule, kSmallCapsule, 31, 51},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadJson(std::string(R"({"objects": [
          {"name": "Zone", "position": [0, 1, 0], "components": [
             {"type": "Collider", "isTrigger": true, )") +
                 c.zone + R"(}, {"type": "ContactProbe"}]},
          {"name": "Walker", "position": [-4.05, 1, 0], "components": [
             {"type": "RigidBody", "isKinematic": true}, {"type": "Collider", )" +
                 c.walker + R"(}]}]})");
        TakeContacts();
        EXPECT_THAT(WalkAcross(*this, Obj("/Walker"), 80),
                    ElementsAre(std::to_string(c.entry) + " Zone entry /Walker",
                                std::to_string(c.leave) + " Zone leave /Walker"));
    }
}

TEST_F(PhysicsTest, ATriggerVolumeCarriedByABodyNeverHearsThatBodyButHearsAWalker) {
    // The door overlaps the bus's own box from the start; the walker passes the door clear of
    // the box.
    LoadJson(R"({"objects": [
      {"name": "Bus", "position": [0, 1, 0], "components": [{"type": "RigidBody", "useGravity": false}],
       "children": [
         {"name": "Side", "position": [0, 0, 1.2], "components": [{"type": "Collider", "size": [1, 1, 1]}]},
         {"name": "Door", "components": [
            {"type": "Collider", "size": [2, 2, 2], "isTrigger": true}, {"type": "ContactProbe"}]}]},
      {"name": "Walker", "position": [-4.05, 1, 0], "components": [
         {"type": "RigidBody", "isKinematic": true}, {"type": "Collider", "size": [1, 1, 1]}]}]})");
    Steps(5);
    EXPECT_THAT(TakeContacts(), IsEmpty());
    EXPECT_THAT(WalkAcross(*this, Obj("/Walker"), 80),
                ElementsAre("26 Door entry /Walker", "56 Door leave /Walker"));
    EXPECT_EQ(Position("/Bus"), glm::vec3(0, 1, 0));
}

// A block that game code holds still, a walker that walks through it.
constexpr const char* kLockedBlock = R"({"objects": [
  {"name": "Block", "position": [0, 1, 0], "components": [
     {"type": "RigidBody", "mass": 10, "useGravity": false, "locks": ["all"]},
     {"type": "Collider", "size": [1, 1, 1]}, {"type": "ContactProbe"}]},
  {"name": "Walker", "position": [-4.05, 1, 0], "components": [
     {"type": "RigidBody", "isKinematic": true}, {"type": "Collider", "size": [1, 1, 1]},
     {"type": "ContactProbe"}]}]})";

TEST_F(PhysicsTest, AWalkerThroughALockedBodyIsToldOneCollisionAndTheBodyStaysPut) {
    LoadJson(kLockedBlock);
    // Touching from |x| < 1: x = -0.95, step 31; through and out at x = 1.05, step 51.
    EXPECT_THAT(WalkAcross(*this, Obj("/Walker"), 60),
                ElementsAre("31 Block collision /Walker", "31 Walker collision /Block"));
    EXPECT_EQ(Position("/Block"), glm::vec3(0, 1, 0));
    // Back the same way: a new contact.
    Obj("/Walker").transform().SetPosition({0.5f, 1, 0});
    Steps(1);
    EXPECT_THAT(TakeContacts(), ElementsAre("Block collision /Walker", "Walker collision /Block"));
}

TEST_F(PhysicsTest, ALockedBodyUnlockedWithAWalkerInItIsPushedAwayWithoutASecondCollision) {
    LoadJson(kLockedBlock);
    Obj("/Walker").transform().SetPosition({-0.6f, 1, 0});
    Steps(1);
    EXPECT_THAT(TakeContacts(), ElementsAre("Block collision /Walker", "Walker collision /Block"));
    Steps(5);
    EXPECT_EQ(Position("/Block"), glm::vec3(0, 1, 0));
    Body("/Block").SetLocks(platform::kLockNone);
    Steps(20);
    EXPECT_GT(Position("/Block").x, 0.05f);
    EXPECT_THAT(TakeContacts(), IsEmpty());
}

}  // namespace
}  // namespace physicstest
