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
    // Ten steps of 0.02 s are 0.2 s of falling: about 2 m/s downwards and 0.2 m of drop, still
    // well clear of the road.
    Steps(10);
    EXPECT_LT(Position("/Crate").y, 3.0f);
    EXPECT_LT(Body("/Crate").velocity().y, -1.0f);
    // The 2.5 m fall takes roughly 0.7 s, so 3 s more leaves time to settle. The crate's middle
    // then rests half its height, 0.5 m, above the road's top.
    Steps(150);
    EXPECT_NEAR(Position("/Crate").y, 0.5f, 0.02f);
    EXPECT_NEAR(Body("/Crate").velocity().y, 0.0f, 0.05f);
    EXPECT_THAT(Errors(), IsEmpty());
}

}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {

// A floating crate, no gravity, high above nothing.
constexpr const char* kFloating = R"({"objects": [
  {"name": "Crate", "position": [0, 10, 0],
   "components": [{"type": "RigidBody", "mass": 10, "useGravity": false}, {"type": "Collider", "shape": "box"}]}
]})";

TEST_F(PhysicsTest, FreezingStopsAMovingBodyAtOnceAndUnfreezingLetsItMoveAgain) {
    LoadJson(kCrateOnRoad);
    Steps(10);
    platform::RigidBody& crate = Body("/Crate");
    // The body is already falling; the spin is added so that the freeze has both kinds of motion
    // to stop.
    crate.SetAngularVelocity({1, 2, 3});
    crate.FreezeAll();
    EXPECT_EQ(crate.locks(), platform::kLockAll);
    // No step runs between the freeze and these checks, so the call itself has to clear both
    // velocities.
    EXPECT_EQ(crate.velocity(), glm::vec3(0));
    EXPECT_EQ(crate.angularVelocity(), glm::vec3(0));
    const glm::vec3 frozen_at = Position("/Crate");
    const glm::quat turned = Obj("/Crate").transform().rotation();
    // A velocity given to a frozen body must not move it, and must not be saved up either. If the
    // 5 m/s upwards survived until the release, the crate would be about 0.45 m higher after five
    // steps, and the last check would fail.
    crate.SetVelocity({5, 5, 5});
    Steps(20);
    EXPECT_EQ(Position("/Crate"), frozen_at);
    EXPECT_EQ(Obj("/Crate").transform().rotation(), turned);
    crate.Unfreeze();
    Steps(5);
    EXPECT_LT(Position("/Crate").y, frozen_at.y);
}

// One combination of locks and what still moves under it. The vectors serve as flags for x, y and
// z, not as distances.
struct LockCase {
    unsigned locks;
    glm::vec3 moved;  // 1 where the crate, pushed along every axis, moves; 0 where it stays
    glm::vec3 turned;
};

TEST_F(PhysicsTest, EachLockedAxisKeepsItsPositionOrRotationAndTheOthersMove) {
    const std::vector<LockCase> cases = {
        {platform::kLockNone, {1, 1, 1}, {1, 1, 1}},
        {platform::kLockPositionY, {1, 0, 1}, {1, 1, 1}},
        {platform::kLockPositionX | platform::kLockPositionZ, {0, 1, 0}, {1, 1, 1}},
        {platform::kLockPosition, {0, 0, 0}, {1, 1, 1}},
        {platform::kLockRotationY, {1, 1, 1}, {1, 0, 1}},
        {platform::kLockRotation, {1, 1, 1}, {0, 0, 0}},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.locks);
        // A fresh scene for each case puts the crate back at its start with no locks and no speed
        // left over.
        LoadJson(kFloating);
        platform::RigidBody& crate = Body("/Crate");
        crate.SetLocks(c.locks);
        crate.SetVelocity({1, 1, 1});
        crate.SetAngularVelocity({1, 1, 1});
        for (int step = 0; step < 10; ++step) {
            // A force lasts one step, so it is given again before each. The scene has no gravity,
            // so movement along y comes from the push alone.
            crate.AddForce({10, 10, 10});
            Steps(1);
        }
        // The crate started at (0, 10, 0), so subtracting that leaves the distance moved on each
        // axis.
        const glm::vec3 moved = Position("/Crate") - glm::vec3(0, 10, 0);
        const glm::vec3 spin = crate.angularVelocity();
        for (int axis = 0; axis < 3; ++axis) {
            // Compared with exactly 0: a locked axis may not drift even slightly. Rotation is
            // judged by the remaining spin rather than by the angle.
            EXPECT_EQ(moved[axis] != 0, c.moved[axis] != 0) << "position axis " << axis;
            EXPECT_EQ(spin[axis] != 0, c.turned[axis] != 0) << "rotation axis " << axis;
        }
    }
}

struct LocksDataCase {
    const char* json;  // the locks as scene data writes them
    unsigned bits;
    const char* reads;  // as a script reads them back
};

TEST_F(PhysicsTest, SceneDataWritesLocksAsWordsAndScriptsReadThemBack) {
    // Different spellings can give the same locks. Position-x, position-y and position-z together
    // read back as the single word "position", and an empty list reads back as "none".
    const std::vector<LocksDataCase> cases = {
        {R"([])", platform::kLockNone, "none"},
        {R"(["none"])", platform::kLockNone, "none"},
        {R"(["all"])", platform::kLockAll, "all"},
        {R"(["position-y"])", platform::kLockPositionY, "position-y"},
        {R"(["position-x", "position-y", "position-z", "rotation-x"])",
         platform::kLockPosition | platform::kLockRotationX, "position rotation-x"},
        {R"(["rotation", "position-z"])", platform::kLockRotation | platform::kLockPositionZ,
         "rotation position-z"},
    };
    const platform::ComponentType& type = platform::Types().Of<platform::RigidBody>();
    // The field's description belongs to the type and is looked up once; its address depends on
    // the body and is taken again after each load.
    const platform::FieldType& field = *type.FindField("locks")->type;
    for (const LocksDataCase& c : cases) {
        SCOPED_TRACE(c.json);
        LoadJson(std::string(R"({"objects": [{"name": "B", "components": [{"type": "RigidBody", "locks": )") +
                 c.json + "}]}]}");
        platform::RigidBody& body = Body("/B");
        EXPECT_EQ(body.locks(), c.bits);
        // Scene data gives a list of words, while a script sees one string with the words
        // separated by spaces.
        EXPECT_EQ(field.Read(type.FindField("locks")->address(body)).AsString(), c.reads);
    }
    // This is the body from the last case, locked in rotation and position-z. The write below
    // replaces that set instead of adding to it, so position-z is free afterwards.
    platform::RigidBody& body = Body("/B");
    EXPECT_EQ(field.Write(type.FindField("locks")->address(body), platform::Value("position-y rotation")),
              "");
    EXPECT_EQ(body.locks(), platform::kLockPositionY | platform::kLockRotation);
    // A misspelt word is refused with the closest known one as a hint, and the locks stay as the
    // previous write left them.
    EXPECT_EQ(field.Write(type.FindField("locks")->address(body), platform::Value("postion-y")),
              "\"postion-y\" is no lock (did you mean \"position-y\"?)");
    EXPECT_EQ(body.locks(), platform::kLockPositionY | platform::kLockRotation);
}

TEST_F(PhysicsTest, BadRigidBodyDataStopsTheSceneFromLoading) {
    // The plain string "all" is refused here because scene data needs a list, even though a script
    // may write locks as a string.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"("locks": ["rotation-w"])", "\"rotation-w\" is no lock (did you mean \"rotation-x\"?)"},
        {R"("locks": "all")", "expected a list of locks such as [\"position-y\", \"rotation\"]"},
        {R"("mass": 0)", "mass must be more than 0"},
    };
    for (const auto& [fields, error] : cases) {
        SCOPED_TRACE(fields);
        const platform::Status added = engine.library().AddScene(
            "Bad", std::string(R"({"objects": [{"name": "B", "components": [{"type": "RigidBody", )") +
                       fields + "}]}]}");
        // The scene text itself is accepted; the bad field is found when the scene is loaded and
        // its components are made.
        ASSERT_TRUE(added);
        const platform::Status loaded = engine.LoadScene("Bad");
        ASSERT_FALSE(loaded);
        // Only part of the error is compared, as the full text may also say where the fault is.
        EXPECT_THAT(loaded.error(), ::testing::HasSubstr(error));
    }
}

TEST_F(PhysicsTest, ATeleportMovesABodyBeforeTheNextStepAndKeepsItsSpeed) {
    LoadJson(kFloating);
    platform::RigidBody& crate = Body("/Crate");
    crate.SetVelocity({0, 0, 5});
    Steps(1);
    // One step at 5 m/s has carried the crate to z = 0.1, and the teleport sets z back to 0. The
    // next step adds 0.1 again, so the result shows that the body started from the new place with
    // its speed kept.
    Obj("/Crate").transform().SetPosition({100, 0, 0});
    Steps(1);
    EXPECT_NEAR(Position("/Crate").x, 100, 1e-4);
    EXPECT_NEAR(Position("/Crate").z, 0.1f, 1e-4);
    EXPECT_NEAR(crate.velocity().z, 5, 1e-4);
}

TEST_F(PhysicsTest, AKinematicBodyIsMovedOnlyByItsTransformAndPushesDynamicOnes) {
    LoadJson(R"({"objects": [
      {"name": "Pusher", "position": [-3, 1, 0], "components": [
         {"type": "RigidBody", "isKinematic": true}, {"type": "Collider", "shape": "box", "size": [1, 2, 2]}]},
      {"name": "Crate", "position": [0, 1, 0], "components": [
         {"type": "RigidBody", "mass": 10, "useGravity": false}, {"type": "Collider", "shape": "box"}]}
    ]})");
    // With its transform left alone the pusher must stay exactly where it is.
    Steps(10);
    EXPECT_EQ(Position("/Pusher"), glm::vec3(-3, 1, 0));
    // Fifty moves of 0.1 m take the pusher from x = -3 to 2. Its front face ends at 2.5, so a
    // crate 1 m wide has to be at about 3 to be clear of it; the check allows 0.1 m less.
    for (int step = 0; step < 50; ++step) {
        Obj("/Pusher").transform().Move({0.1f, 0, 0}, platform::Space::World);
        Steps(1);
    }
    EXPECT_NEAR(Position("/Pusher").x, 2, 1e-3);
    // The pusher is moved by position, yet it reports a velocity: 0.1 m in 0.02 s is 5 m/s.
    EXPECT_NEAR(Body("/Pusher").velocity().x, 5, 1e-2);  // 0.1 m a step
    EXPECT_GT(Position("/Crate").x, 2.9f);
}

TEST_F(PhysicsTest, ABodyExistsWhileItsObjectIsLiveAndComesBackAtRest) {
    LoadJson(kFloating);
    platform::PhysicsWorld& physics = platform::PhysicsWorld::Of(engine);
    platform::RigidBody& crate = Body("/Crate");
    EXPECT_NE(physics.BodyOf(crate), nullptr);
    crate.SetVelocity({0, 0, 3});
    Steps(5);
    Obj("/Crate").SetActive(false);
    // The body goes within the SetActive call, before another step, and its velocity is cleared
    // with it.
    EXPECT_EQ(physics.BodyOf(crate), nullptr);
    EXPECT_EQ(crate.velocity(), glm::vec3(0));
    const glm::vec3 left_at = Position("/Crate");
    Steps(5);
    EXPECT_EQ(Position("/Crate"), left_at);
    // A velocity given while it is away is the one it starts with.
    crate.SetVelocity({1, 0, 0});
    Obj("/Crate").SetActive(true);
    Steps(5);
    // Five steps at 1 m/s give 0.1 m along x. The unchanged z shows that the old 3 m/s did not
    // return, which would have added 0.3 m.
    EXPECT_NEAR(Position("/Crate").x, left_at.x + 0.1f, 1e-4);
    EXPECT_NEAR(Position("/Crate").z, left_at.z, 1e-4);
    // Disabling the component removes the body just as deactivating the object does.
    crate.SetEnabled(false);
    EXPECT_EQ(physics.BodyOf(crate), nullptr);
}

TEST_F(PhysicsTest, ForcesLastOneStepAndAForceAgainstGravityHoldsABodyUp) {
    LoadJson(kCrateOnRoad);
    platform::RigidBody& crate = Body("/Crate");
    for (int step = 0; step < 20; ++step) {
        // The crate weighs 50 kg, so 50 * 9.81 N upwards cancels gravity. It has to be added
        // before each step to keep holding.
        crate.AddForce({0, 50 * 9.81f, 0});
        Steps(1);
    }
    EXPECT_NEAR(Position("/Crate").y, 3, 1e-3);
    // Without the force, 0.1 s of falling is about 0.05 m, clearly more than the 0.01 m the check
    // asks for.
    Steps(5);
    EXPECT_LT(Position("/Crate").y, 3 - 1e-2);
}

TEST_F(PhysicsTest, TheObjectsScaleSizesItsCollidersAndChildCollidersAreTheBodys) {
    // A crate stretched to 3 m high rests with its middle at 1.5 m; a body whose only collider is
    // on a child 2 m below its object rests 2 m higher than the child's box.
    LoadJson(R"({"objects": [
      {"name": "Road", "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [{"type": "Collider"}]},
      {"name": "Tall", "position": [-5, 4, 0], "scale": [1, 3, 1], "components": [
         {"type": "RigidBody"}, {"type": "Collider", "shape": "box"}]},
      {"name": "Carrier", "position": [5, 6, 0], "components": [{"type": "RigidBody"}], "children": [
         {"name": "Wheel", "position": [0, -2, 0], "components": [{"type": "Collider", "shape": "sphere"}]}]}
    ]})");
    // The lowest points start 2.5 m and 3.5 m above the road, falls of less than a second, so 3 s
    // is enough to come to rest.
    Steps(150);
    EXPECT_NEAR(Position("/Tall").y, 1.5f, 0.02f);
    EXPECT_NEAR(Position("/Carrier").y, 2.5f, 0.02f);
    EXPECT_NEAR(Position("/Carrier/Wheel").y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, CollidersFollowWhatGameCodeDoesToTheirPoseAndScale) {
    LoadJson(R"({"objects": [
      {"name": "Road", "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [{"type": "Collider"}]},
      {"name": "Carrier", "position": [5, 3, 0], "components": [{"type": "RigidBody"}], "children": [
         {"name": "Foot", "position": [0, -2, 0], "components": [{"type": "Collider", "size": [2, 1, 2]}]}]}
    ]})");
    Steps(100);
    // The later heights build on this one, so the test stops here if the carrier has not settled:
    // foot centre at 0.5 m, carrier 2 m above it.
    ASSERT_NEAR(Position("/Carrier").y, 2.5f, 0.02f);
    // The foot drawn up under the carrier: the carrier comes down.
    Obj("/Carrier/Foot").transform().SetLocalPosition({0, -1, 0});
    // The foot's centre again settles at 0.5 m, now 1 m below the carrier, which gives 1.5 m.
    Steps(100);
    EXPECT_NEAR(Position("/Carrier").y, 1.5f, 0.02f);
    // The road made 3 m thick, its top now at 1 m: the carrier is lifted onto it.
    Obj("/Road").transform().SetLocalScale({40, 3, 40});
    Steps(100);
    // Road top at 1 m, half the foot's height and the 1 m up to the carrier add up to 2.5 m. The
    // tolerance is wider than before because the carrier is pushed up out of the thickened road.
    EXPECT_NEAR(Position("/Carrier").y, 2.5f, 0.05f);
}

}  // namespace
}  // namespace physicstest
