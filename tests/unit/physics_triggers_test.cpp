// Trigger volumes: entries and leaves told once per pair of colliders, to both sides; leaves when a
// collider moves out, is disabled, deactivated or destroyed; what a trigger volume never meets;
// teleports seen by the next step; the order in which one step's entries are told.

#include "physics_fixture.h"

namespace physicstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A zone on the ground, a body floating beside it with two colliders on child objects, and a
// static post beside it too. Nothing falls: the body has no gravity.
constexpr const char* kZoneScene = R"({"objects": [
  {"name": "Zone", "position": [0, 1, 10], "components": [
     {"type": "Collider", "shape": "box", "size": [4, 2, 4], "isTrigger": true},
     {"type": "ContactProbe"}]},
  {"name": "Bus", "position": [0, 1, 0], "components": [
     {"type": "RigidBody", "mass": 1000, "useGravity": false}, {"type": "ContactProbe"}],
   "children": [
     {"name": "Front", "tag": "Player", "position": [0, 0, 1],
      "components": [{"type": "Collider", "shape": "box", "size": [1, 1, 1]}, {"type": "ContactProbe"}]},
     {"name": "Back", "tag": "Player", "position": [0, 0, -1],
      "components": [{"type": "Collider", "shape": "box", "size": [1, 1, 1]}]}]},
  {"name": "Post", "position": [5, 1, 0], "components": [
     {"type": "Collider", "shape": "box"}, {"type": "ContactProbe"}]}
]})";

// The two entries of the bus's colliders, in scene order, each told to the zone, to the collider's
// own object and to the bus that carries it.
const std::vector<std::string> kBothEnter = {
    "Zone entry /Bus/Front", "Front entry /Zone", "Bus entry /Zone",
    "Zone entry /Bus/Back",  "Bus entry /Zone",
};

class TriggerTest : public PhysicsTest {
public:
    TriggerTest() {
        LoadJson(kZoneScene);
        Steps(1);
    }
    // Put the bus inside the zone and let one step see it.
    void BusIntoZone() {
        Obj("/Bus").transform().SetPosition({0, 1, 10});
        Steps(1);
    }
};

TEST_F(TriggerTest, ATeleportIntoTheZoneIsSeenByTheNextStepAndToldOncePerColliderWhileItLasts) {
    Obj("/Bus").transform().SetPosition({0, 1, 10});
    EXPECT_THAT(TakeContacts(), IsEmpty());
    Steps(1);
    EXPECT_EQ(TakeContacts(), kBothEnter);
    Steps(20);
    EXPECT_THAT(TakeContacts(), IsEmpty());
    Obj("/Bus").transform().SetPosition({0, 1, 0});
    Steps(1);
    EXPECT_THAT(TakeContacts(), ElementsAre("Zone leave /Bus/Front", "Front leave /Zone", "Bus leave /Zone",
                                            "Zone leave /Bus/Back", "Bus leave /Zone"));
}

TEST_F(TriggerTest, AZoneMovedOntoTheBusByGameCodeTellsTheSameEntries) {
    Obj("/Zone").transform().SetPosition({0, 1, 0});
    Steps(1);
    EXPECT_EQ(TakeContacts(), kBothEnter);
}

TEST_F(TriggerTest, OnlyTheColliderThatOverlapsEnters) {
    // The zone's near face is at z = 8: the front collider (z 9.5..10.5 when the bus stands at 8.5)
    // is in, the back one (7.5..8.5) is not.
    Obj("/Bus").transform().SetPosition({0, 1, 8.5f});
    Steps(1);
    EXPECT_THAT(TakeContacts(), ElementsAre("Zone entry /Bus/Front", "Front entry /Zone", "Bus entry /Zone"));
}

TEST_F(TriggerTest, AMovingBodyEntersAndLeavesInTheStepsThatSeeIt) {
    Body("/Bus").SetVelocity({0, 0, 10});
    // The front collider's face (z 1.5) reaches the zone (z 8) after 0.65 s: in step 33 or 34.
    Steps(32);
    EXPECT_THAT(TakeContacts(), IsEmpty());
    Steps(3);
    EXPECT_THAT(TakeContacts(), ElementsAre("Zone entry /Bus/Front", "Front entry /Zone", "Bus entry /Zone"));
    Steps(50);
    EXPECT_THAT(TakeContacts(), ElementsAre("Zone entry /Bus/Back", "Bus entry /Zone",
                                            "Zone leave /Bus/Front", "Front leave /Zone", "Bus leave /Zone",
                                            "Zone leave /Bus/Back", "Bus leave /Zone"));
}

// Ways for a collider inside the zone to stop taking part; each ends its pairs at once.
struct LeaveCase {
    const char* name;
    std::function<void(TriggerTest&)> act;
    std::vector<std::string> told;  // at once, before any further step
};

TEST_F(TriggerTest, AColliderThatStopsTakingPartLeavesAtOnceExactlyOnce) {
    const std::vector<LeaveCase> cases = {
        {"front collider disabled",
         [](TriggerTest& t) { t.Obj("/Bus/Front").Require<platform::Collider>().SetEnabled(false); },
         {"Zone leave /Bus/Front", "Front leave /Zone", "Bus leave /Zone"}},
        // Deactivated, its own object hears nothing; the bus that carries it still does.
        {"front object deactivated",
         [](TriggerTest& t) { t.Obj("/Bus/Front").SetActive(false); },
         {"Zone leave /Bus/Front", "Bus leave /Zone"}},
        {"bus deactivated",
         [](TriggerTest& t) { t.Obj("/Bus").SetActive(false); },
         {"Zone leave /Bus/Front", "Zone leave /Bus/Back"}},
        // Destroyed at the end of the frame: the leaves are told as the objects leave.
        {"bus destroyed",
         [](TriggerTest& t) {
             t.Obj("/Bus").Destroy();
             t.Steps(1);
         },
         {"Zone leave /Bus/Front", "Zone leave /Bus/Back"}},
        {"zone collider disabled",
         [](TriggerTest& t) { t.Obj("/Zone").Require<platform::Collider>().SetEnabled(false); },
         {"Zone leave /Bus/Front", "Front leave /Zone", "Bus leave /Zone", "Zone leave /Bus/Back",
          "Bus leave /Zone"}},
        {"zone deactivated",
         [](TriggerTest& t) { t.Obj("/Zone").SetActive(false); },
         {"Front leave /Zone", "Bus leave /Zone", "Bus leave /Zone"}},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadJson(kZoneScene);
        TakeContacts();  // the leaves of the scene before, as it went
        BusIntoZone();
        ASSERT_EQ(TakeContacts(), kBothEnter);
        c.act(*this);
        EXPECT_EQ(TakeContacts(), c.told);
        Steps(5);
        EXPECT_THAT(TakeContacts(), IsEmpty());
    }
}

TEST_F(TriggerTest, AColliderSwitchedBackOnEntersAgainAtTheNextStep) {
    BusIntoZone();
    TakeContacts();
    Obj("/Bus/Front").SetActive(false);
    Obj("/Bus/Front").SetActive(true);
    TakeContacts();
    Steps(1);
    EXPECT_THAT(TakeContacts(), ElementsAre("Zone entry /Bus/Front", "Front entry /Zone", "Bus entry /Zone"));
}

TEST_F(TriggerTest, ABodySwitchedOffLeavesItsCollidersStaticAndTheirPairsEndInTheNextStep) {
    BusIntoZone();
    TakeContacts();
    Body("/Bus").SetEnabled(false);
    EXPECT_THAT(TakeContacts(), IsEmpty());
    Steps(1);
    EXPECT_THAT(TakeContacts(),
                ElementsAre("Zone leave /Bus/Front", "Front leave /Zone", "Zone leave /Bus/Back"));
    Body("/Bus").SetEnabled(true);
    Steps(1);
    EXPECT_EQ(TakeContacts(), kBothEnter);
}

TEST_F(TriggerTest, AZoneMeetsNeitherStaticCollidersNorOtherZones) {
    // The post is static; a second zone is put over the first.
    Obj("/Post").transform().SetPosition({0, 1, 10});
    platform::SceneObject& other = engine.CreateObject("OtherZone");
    other.transform().SetPosition({0, 1, 10});
    other.Add<ContactProbe>();
    other.Add<platform::Collider>().isTrigger = true;
    Steps(5);
    EXPECT_THAT(TakeContacts(), IsEmpty());
}

TEST_F(TriggerTest, AKinematicBodyMovedByGameCodeEnters) {
    platform::SceneObject& walker = engine.CreateObject("Walker");
    walker.Add<platform::RigidBody>().isKinematic = true;
    walker.Add<platform::Collider>();
    Steps(1);
    walker.transform().SetPosition({0, 1, 10});
    Steps(1);
    EXPECT_THAT(TakeContacts(), ElementsAre("Zone entry /Walker"));
}

TEST_F(TriggerTest, AnEntryHandlerThatSwitchesTheZoneOffEndsThePairsNotYetToldWithoutAWord) {
    Obj("/Zone").Require<ContactProbe>().onEntry = [](ContactProbe& zone, platform::Collider&) {
        zone.object().SetActive(false);
    };
    BusIntoZone();
    // The front collider's pair was being told its entry: its leave follows once both sides have
    // heard the entry. The back collider's pair ends before its entry was told: neither is told.
    EXPECT_THAT(TakeContacts(), ElementsAre("Zone entry /Bus/Front", "Front entry /Zone", "Bus entry /Zone",
                                            "Front leave /Zone", "Bus leave /Zone"));
}

}  // namespace
}  // namespace physicstest
