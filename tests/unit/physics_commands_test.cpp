// The physics commands of scenario scripts: teleports seen by the next step, entries, exits and
// collisions told straight to both sides, velocity checks, and the errors of a wrong path.

#include <sstream>

#include "physics_fixture.h"
#include "scenario/runner.h"

namespace physicstest {
namespace {

using ::testing::ElementsAre;

// The Zone's box covers z 18 to 22, so the Cart starts outside it and a teleport to z 20 puts it
// in the middle. Zone has only a trigger collider, Cart only a solid one, and Post no RigidBody;
// the error test relies on each of these gaps.
constexpr const char* kScene = R"({"objects": [
  {"name": "Zone", "position": [0, 0, 20], "components": [
     {"type": "Collider", "size": [4, 4, 4], "isTrigger": true}, {"type": "ContactProbe"}]},
  {"name": "Cart", "components": [
     {"type": "RigidBody", "useGravity": false}, {"type": "Collider"}, {"type": "ContactProbe"}]},
  {"name": "Post", "position": [5, 0, 0], "components": [{"type": "Collider"}, {"type": "ContactProbe"}]}
]})";

struct Outcome {
    // Counts script errors as well as expectations that did not hold.
    int failures = 0;
    std::string printed;
};

// ContactProbe has to be registered before the scene that names it loads. The journal is static,
// so it is cleared here and can still be read after the run.
Outcome RunScript(const std::string& script) {
    enginetest::PrepareTypes();
    platform::Types().Add<ContactProbe>("ContactProbe");
    Contacts().clear();
    scenario::RunOptions options;
    options.prepare = [](platform::Engine& engine) {
        if (!engine.library().AddScene("Carts", kScene)) throw std::runtime_error("the scene does not load");
    };
    std::ostringstream out;
    Outcome outcome;
    outcome.failures = scenario::RunScenarios({{"t.scenario", "load Carts\n" + script}}, options, out);
    outcome.printed = out.str();
    return outcome;
}

// Each teleport is followed by one frame, which gives the zone its entry, then its leave. The last
// check must fail, as the Cart is at rest: it is the script's tenth line, hence 11 in the message.
TEST(PhysicsCommandsTest, ATeleportIsSeenByTheNextStepAndVelocitiesAreChecked) {
    const Outcome outcome = RunScript(R"(frametime 0.02
teleport /Cart 0 0 20
expect position /Cart 0 0 20
frames 1
teleport /Cart 0 0 0
frames 1
expect velocity /Cart 0 0 0
call /Cart:RigidBody.FreezeAll
expect value /Cart:RigidBody.locks "all"
expect velocity /Cart 0 0 1
)");
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.printed,
              "FAIL t.scenario:11: expected velocity of /Cart (0, 0, 1), got (0, 0, 0)\n"
              "3 passed, 1 failed\n");
    EXPECT_THAT(Contacts(),
                ElementsAre("Zone entry /Cart", "Cart entry /Zone", "Zone leave /Cart", "Cart leave /Zone"));
}

// No frame is run and the objects stand apart, so the commands alone cause these calls; the object
// named first is told first.
TEST(PhysicsCommandsTest, EnterExitAndCollideTellBothSidesWithNoGeometry) {
    const Outcome outcome = RunScript(R"(enter /Zone /Post
exit /Zone /Post
collide /Cart /Post
)");
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_THAT(Contacts(), ElementsAre("Zone entry /Post", "Post entry /Zone", "Zone leave /Post",
                                        "Post leave /Zone", "Cart collision /Post", "Post collision /Cart"));
}

// An error does not end the script: all three lines are reported and counted.
TEST(PhysicsCommandsTest, APathWithoutTheColliderNeededIsAnError) {
    const Outcome outcome = RunScript(R"(enter /Cart /Post
collide /Zone /Cart
expect velocity /Post 0 0 0
)");
    EXPECT_EQ(outcome.failures, 3);
    EXPECT_EQ(outcome.printed,
              "error: t.scenario:2: /Cart has no trigger volume\n"
              "error: t.scenario:3: /Zone has no collider that is not a trigger volume\n"
              "error: t.scenario:4: /Post has no RigidBody\n"
              "0 passed, 3 failed\n");
}

}  // namespace
}  // namespace physicstest
