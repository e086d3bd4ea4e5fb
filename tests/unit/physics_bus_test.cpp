// A bus-like body driving along a road into a stop zone and out of it again: the zone hears one
// entry per collider of the bus, then one leave per collider; the bus's colliders and the bus
// itself hear the same.

#include "physics_fixture.h"

namespace physicstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Holds its body to a speed along its forward axis in every physics step, as a driver would;
// gravity keeps the body on the road.
class TestDriver : public platform::Component {
public:
    float speed = 0;

    static void Describe(platform::TypeBuilder<TestDriver>& t) { t.Field("speed", &TestDriver::speed); }

protected:
    void OnPhysicsStep() override {
        platform::RigidBody& body = object().Require<platform::RigidBody>();
        const glm::vec3 v = body.velocity();
        body.SetVelocity({0, v.y, speed});
    }
};

// A 12 t bus of two colliders (body and roof, on child objects tagged "Player") on a 200 m road,
// and a stop zone 40 m ahead, wider than the bus and shorter than it.
constexpr const char* kRoadScene = R"({"objects": [
  {"name": "Road", "position": [0, -0.5, 80], "scale": [10, 1, 200],
   "components": [{"type": "Collider", "shape": "box"}]},
  {"name": "Stop", "position": [0, 1.5, 40], "components": [
     {"type": "Collider", "shape": "box", "size": [6, 3, 6], "isTrigger": true},
     {"type": "ContactProbe"}]},
  {"name": "Bus", "position": [0, 0.05, 0], "components": [
     {"type": "RigidBody", "mass": 12000}, {"type": "TestDriver", "speed": 0}, {"type": "ContactProbe"}],
   "children": [
     {"name": "Body", "tag": "Player", "components": [
        {"type": "Collider", "shape": "box", "center": [0, 1.25, 0], "size": [2.5, 2.5, 11]}]},
     {"name": "Roof", "tag": "Player", "components": [
        {"type": "Collider", "shape": "box", "center": [0, 2.75, 0], "size": [2.3, 0.5, 10.5]}]}]}
]})";

TEST_F(PhysicsTest, ABusDrivenIntoAStopZoneIsToldOneEntryPerColliderAndOneLeavePerColliderOnTheWayOut) {
    platform::Types().Add<TestDriver>("TestDriver");
    LoadJson(kRoadScene);
    Steps(25);  // settling on the road
    EXPECT_NEAR(Position("/Bus").y, 0.0f, 0.05f);
    EXPECT_THAT(TakeContacts(), ElementsAre("Bus collision /Road"));
    Obj("/Bus").Require<TestDriver>().speed = 8;

    std::vector<std::string> told;
    for (int step = 0; step < 400 && told.size() < 4; ++step) {
        Steps(1);
        for (const std::string& line : TakeContacts()) told.push_back(line);
    }
    // The body and the roof both reach the zone, one step apart or in the same one; the bus that
    // carries them hears each entry too.
    EXPECT_THAT(told, ElementsAre("Stop entry /Bus/Body", "Bus entry /Stop", "Stop entry /Bus/Roof",
                                  "Bus entry /Stop"));
    EXPECT_GT(Position("/Bus").z, 40 - 3 - 5.5 - 1);

    told.clear();
    for (int step = 0; step < 400 && told.size() < 4; ++step) {
        Steps(1);
        for (const std::string& line : TakeContacts()) told.push_back(line);
    }
    EXPECT_THAT(told, ElementsAre("Stop leave /Bus/Roof", "Bus leave /Stop", "Stop leave /Bus/Body",
                                  "Bus leave /Stop"));
    EXPECT_GT(Position("/Bus").z, 40 + 3 + 5.25f);
    EXPECT_NEAR(Position("/Bus").x, 0.0f, 0.01f);
    Steps(50);
    EXPECT_THAT(TakeContacts(), IsEmpty());
    EXPECT_THAT(Errors(), IsEmpty());
}

}  // namespace
}  // namespace physicstest
