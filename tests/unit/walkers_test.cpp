// The passenger walkers: a waiting passenger's delayed walk, the trigger that takes a walker over
// on its way to the bus, and the one that moves passengers on after they get off. Trigger entries
// are told straight to the volumes, without geometry.

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "animation/tween.h"
#include "level_objects/MovePassenger.h"
#include "level_objects/MovePeople.h"
#include "physics/collider.h"
#include "tween_fixture.h"
#include "ui/widgets.h"

namespace enginetest {
namespace {

using platform::SceneObject;

// Float rounding near a straight line leaves a few hundredths of a degree.
constexpr float kFacingDegrees = 0.1f;

// Two waiting passengers (a root with the walker and its animator, the tagged collider on a child),
// one passenger who gets off, a tagged passenger with no walker, the two trigger volumes and the
// points they send people to.
constexpr const char* kWalkers = R"({"objects": [
  {"name": "People", "children": [
    {"name": "P1", "position": [0, 0, -10], "components": [
       {"type": "Animator", "enabled": false},
       {"type": "MovePeople", "enabled": false, "destination": "/Points/Door", "delay": 2}],
     "children": [{"name": "Body", "tag": "Passenger", "components": [{"type": "Collider"}]}]},
    {"name": "P2", "position": [3, 0, -10], "components": [
       {"type": "Animator", "enabled": false},
       {"type": "MovePeople", "enabled": false, "destination": "/Points/Door", "delay": 0}],
     "children": [{"name": "Body", "tag": "Passenger", "components": [{"type": "Collider"}]}]}]},
  {"name": "Leaver", "position": [5, 0, 5],
   "children": [{"name": "Body", "tag": "DropPassenger", "components": [{"type": "Collider"}]}]},
  {"name": "Stray", "position": [1, 0, 1],
   "children": [{"name": "Body", "tag": "Passenger", "components": [{"type": "Collider"}]}]},
  {"name": "Points", "children": [
    {"name": "Door", "position": [0, 0, 40]},
    {"name": "Seat", "position": [2, 1, 44]},
    {"name": "Away", "position": [30, 0, 5]}]},
  {"name": "Step", "components": [
    {"type": "Collider", "isTrigger": true},
    {"type": "MovePassenger", "NextPos": "/Points/Seat", "Rot": [0, 90, 0]}]},
  {"name": "Exit", "components": [
    {"type": "Collider", "isTrigger": true},
    {"type": "DropPassengerScript", "NextPos": "/Points/Away"}]}
]})";

class WalkerTest : public TweenTest {
public:
    WalkerTest() { LoadJson(kWalkers, "Walkers"); }

    glm::vec3 PositionOf(const std::string& path) { return Obj(path).transform().position(); }
    glm::quat RotationOf(const std::string& path) { return Obj(path).transform().rotation(); }
    // Degrees between the object's forward axis and the way to the point; 0 when it faces it.
    float DegreesOffFacing(const std::string& path, const std::string& point) {
        const platform::Transform& t = Obj(path).transform();
        const glm::vec3 way = glm::normalize(PositionOf(point) - t.position());
        return glm::degrees(std::acos(std::clamp(glm::dot(t.forward(), way), -1.0f, 1.0f)));
    }
    // The passenger's collider enters the trigger volume, as a physics step would tell it.
    void Enter(const std::string& trigger, const std::string& passenger) {
        engine.TellTriggerEntry(Obj(trigger), Obj(passenger + "/Body").Require<platform::Collider>());
    }
    // Enable a waiting passenger the way the pick-up does.
    void StartWalker(const std::string& path) {
        Obj(path).Require<platform::Animator>().SetEnabled(true);
        Obj(path).Require<MovePeople>().SetEnabled(true);
    }
    // Run until game time reaches `since + seconds`.
    void RunUntil(double since, double seconds) { engine.RunFor(since + seconds - engine.time()); }
    // A registered field of a component, by name, private ones included.
    template <typename F>
    F& FieldOf(platform::Component& c, const char* name) {
        const platform::FieldInfo* f = c.type().FindField(name);
        if (!f) throw std::runtime_error(std::string("no field ") + name);
        return *static_cast<F*>(f->address(c));
    }
    MovePassenger& Step() { return Obj("/Step").Require<MovePassenger>(); }
    SceneObject* TakenOver(platform::Component& c) {
        return FieldOf<platform::ObjectRef>(c, "Passenger").get();
    }
    bool Triggered(platform::Component& c) { return FieldOf<bool>(c, "triggered"); }
    std::size_t RunningTweens() { return platform::Tweens::Of(engine).running(); }
};

TEST_F(WalkerTest, WalkerStandsForItsDelayThenFacesAndReachesItsDestinationFiveSecondsLater) {
    engine.RunFrames(3);  // the walker sleeps until the pick-up enables it
    const glm::vec3 start = PositionOf("/People/P1");
    const double enabled_at = engine.time();
    StartWalker("/People/P1");
    platform::Animator& anim = Obj("/People/P1").Require<platform::Animator>();
    MovePeople& walker = Obj("/People/P1").Require<MovePeople>();

    RunUntil(enabled_at, 1.9);
    EXPECT_EQ(PositionOf("/People/P1"), start);
    EXPECT_EQ(anim.state, "");
    EXPECT_FALSE(walker.Anim);

    RunUntil(enabled_at, 2.1);
    EXPECT_EQ(anim.state, "Take 001");
    EXPECT_EQ(walker.Anim.get(), &anim);
    EXPECT_LT(DegreesOffFacing("/People/P1", "/Points/Door"), kFacingDegrees);
    EXPECT_NE(PositionOf("/People/P1"), start);

    RunUntil(enabled_at, 6.9);
    EXPECT_GT(glm::distance(PositionOf("/People/P1"), PositionOf("/Points/Door")), 0.01f);
    RunUntil(enabled_at, 7.05);
    EXPECT_EQ(PositionOf("/People/P1"), PositionOf("/Points/Door"));
    EXPECT_EQ(anim.state, "Take 001");  // nothing plays another state at the end
    EXPECT_TRUE(Errors().empty());
}

TEST_F(WalkerTest, WalkerTurnsOnceAndNotWhileItWalks) {
    StartWalker("/People/P2");
    engine.RunFrames(2);
    const glm::quat facing = RotationOf("/People/P2");
    Obj("/Points/Door").transform().SetPosition({-40, 0, 0});  // the destination moves after the start
    engine.RunFor(1);
    EXPECT_EQ(RotationOf("/People/P2"), facing);
}

TEST_F(WalkerTest, WalkerWithoutAnAnimatorLogsOneErrorAndStaysPut) {
    LoadJson(R"({"objects": [{"name": "P", "components": [
        {"type": "MovePeople", "enabled": false, "destination": "/D", "delay": 0}]},
      {"name": "D", "position": [0, 0, 5]}]})",
             "NoAnimator");
    Obj("/P").Require<MovePeople>().SetEnabled(true);
    engine.RunFor(6);
    EXPECT_EQ(PositionOf("/P"), glm::vec3(0.0f));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], ::testing::HasSubstr("no Animator component on /P"));
}

TEST_F(WalkerTest, TriggersIgnoreCollidersWithoutTheirTag) {
    struct Case {
        const char* trigger;
        const char* passenger;
    };
    Obj("/Stray/Body").SetTag("Untagged");
    for (const Case& c : {Case{"/Step", "/Leaver"}, Case{"/Exit", "/People/P1"}, Case{"/Step", "/Stray"},
                          Case{"/Exit", "/Stray"}})
        Enter(c.trigger, c.passenger);
    engine.RunFor(1);
    for (const char* trigger : {"/Step", "/Exit"}) {
        platform::Component& volume = *Obj(trigger).components().back();
        EXPECT_FALSE(Triggered(volume)) << trigger;
        EXPECT_EQ(TakenOver(volume), nullptr) << trigger;
    }
    EXPECT_EQ(RunningTweens(), 0u);
    EXPECT_EQ(PositionOf("/Leaver"), glm::vec3(5, 0, 5));
    EXPECT_EQ(PositionOf("/People/P1"), glm::vec3(0, 0, -10));
    EXPECT_TRUE(engine.log().Lines().empty());
}

TEST_F(WalkerTest, PassengerAfterItsWalkReachesNextPosFourSecondsLaterWithItsWalkerOff) {
    StartWalker("/People/P2");
    engine.RunFor(5.2);
    ASSERT_EQ(PositionOf("/People/P2"), PositionOf("/Points/Door"));
    const double entered_at = engine.time();
    Enter("/Step", "/People/P2");
    EXPECT_FALSE(Obj("/People/P2").Require<MovePeople>().enabled());
    EXPECT_TRUE(Obj("/People/P2").Require<platform::Animator>().enabled());
    EXPECT_EQ(TakenOver(Step()), &Obj("/People/P2"));
    EXPECT_TRUE(Triggered(Step()));

    RunUntil(entered_at, 3.9);
    EXPECT_NE(PositionOf("/People/P2"), PositionOf("/Points/Seat"));
    RunUntil(entered_at, 4.05);
    EXPECT_EQ(PositionOf("/People/P2"), PositionOf("/Points/Seat"));
    EXPECT_FALSE(Obj("/People/P2").Require<MovePeople>().enabled());
    // Without setRot the first turn and every frame's fresh one aim at Rot: once the volume stops
    // starting them, the last one ends there.
    Obj("/Step").SetActive(false);
    engine.RunFor(4.1);
    EXPECT_LT(DegreesBetween(RotationOf("/People/P2"), platform::QuatFromEuler({0, 90, 0})), kFacingDegrees);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(WalkerTest, TakeOverDuringTheWalkersWaitLetsTheWaitAndItsWalkRunOn) {
    StartWalker("/People/P1");  // waits 2 s before it walks
    engine.RunFor(0.5);
    Enter("/Step", "/People/P1");
    engine.RunFor(2);
    EXPECT_EQ(Obj("/People/P1").Require<platform::Animator>().state, "Take 001");
    engine.RunFor(5);
    // The walker's own move started last, so it wrote last: the passenger ends at the door.
    EXPECT_EQ(PositionOf("/People/P1"), PositionOf("/Points/Door"));
}

TEST_F(WalkerTest, WithoutSetRotEveryFrameStartsAFreshFourSecondTurn) {
    Enter("/Step", "/People/P2");
    const std::size_t after_entry = RunningTweens();
    EXPECT_EQ(after_entry, 2u);  // the move and the first turn
    engine.RunFrames(120);
    EXPECT_EQ(RunningTweens(), after_entry + 120);
    engine.RunFor(4);  // the entry's tweens have ended; each frame's turn lives 4 s
    EXPECT_GE(RunningTweens(), 239u);
    EXPECT_LE(RunningTweens(), 241u);
}

TEST_F(WalkerTest, WithoutSetRotOnlyThePassengerTakenOverLastGetsFreshTurns) {
    Enter("/Step", "/People/P1");
    engine.RunFor(1);
    Enter("/Step", "/People/P2");
    engine.RunFor(4.1);  // every turn started for the first passenger has ended
    const glm::quat elsewhere = platform::QuatFromEuler({0, 200, 0});
    Obj("/People/P1").transform().SetRotation(elsewhere);
    Obj("/People/P2").transform().SetRotation(elsewhere);
    const glm::quat first = RotationOf("/People/P1");
    engine.RunFor(1);
    EXPECT_EQ(RotationOf("/People/P1"), first);
    Obj("/Step").SetActive(false);
    engine.RunFor(4.1);
    EXPECT_LT(DegreesBetween(RotationOf("/People/P2"), platform::QuatFromEuler({0, 90, 0})), kFacingDegrees);
    EXPECT_EQ(RotationOf("/People/P1"), first);
}

TEST_F(WalkerTest, WithSetRotOnlyThePassengerTakenOverLastKeepsFacingNextPos) {
    Step().setRot = true;
    Enter("/Step", "/People/P1");
    engine.RunFor(4.1);  // the entry's move and turn are over: the facing shows
    EXPECT_EQ(RunningTweens(), 0u);
    Obj("/Points/Seat").transform().SetPosition({10, 0, 44});
    engine.RunFrame();
    EXPECT_LT(DegreesOffFacing("/People/P1", "/Points/Seat"), kFacingDegrees);

    Enter("/Step", "/People/P2");
    EXPECT_EQ(TakenOver(Step()), &Obj("/People/P2"));
    engine.RunFor(4.1);
    const glm::quat first = RotationOf("/People/P1");
    Obj("/Points/Seat").transform().SetPosition({-10, 0, 44});
    engine.RunFrame();
    EXPECT_LT(DegreesOffFacing("/People/P2", "/Points/Seat"), kFacingDegrees);
    EXPECT_EQ(RotationOf("/People/P1"), first);
    EXPECT_GT(DegreesOffFacing("/People/P1", "/Points/Seat"), 1.0f);
}

TEST_F(WalkerTest, PassengerWithoutAWalkerLogsOneErrorAndIsStillTakenOver) {
    Step().setRot = true;
    Enter("/Step", "/Stray");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], ::testing::HasSubstr("MovePassenger on /Step, trigger entry handler"));
    EXPECT_THAT(Errors()[0], ::testing::HasSubstr("no MovePeople component on /Stray"));
    EXPECT_EQ(TakenOver(Step()), &Obj("/Stray"));
    engine.RunFor(1);
    EXPECT_EQ(RunningTweens(), 0u);  // the handler stopped before its moves
    EXPECT_LT(DegreesOffFacing("/Stray", "/Points/Seat"), kFacingDegrees);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(WalkerTest, TaggedColliderOnARootObjectLogsOneErrorAndTakesNothingOver) {
    SceneObject& lone = engine.CreateObject("Lone");
    lone.SetTag("Passenger");
    engine.TellTriggerEntry(Obj("/Step"), lone.Add<platform::Collider>());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0],
                ::testing::HasSubstr("/Lone is tagged Passenger but has no passenger object above it"));
    EXPECT_FALSE(Triggered(Step()));
    engine.RunFor(0.5);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(WalkerTest, LeaverIsLoggedAndReachesNextPosTenSecondsLaterFacingItAllTheWay) {
    const double entered_at = engine.time();
    Enter("/Exit", "/Leaver");
    EXPECT_THAT(engine.log().Lines(), ::testing::ElementsAre("Passemger", "Leaver"));

    while (engine.time() < entered_at + 9.9) {
        engine.RunFrame();
        ASSERT_LT(DegreesOffFacing("/Leaver", "/Points/Away"), kFacingDegrees)
            << "at " << engine.time() - entered_at;
    }
    EXPECT_NE(PositionOf("/Leaver"), PositionOf("/Points/Away"));
    RunUntil(entered_at, 10.05);
    EXPECT_EQ(PositionOf("/Leaver"), PositionOf("/Points/Away"));
    engine.RunFrame();  // standing on the point: nothing to face, nothing goes wrong
    EXPECT_TRUE(Errors().empty());
}

TEST_F(WalkerTest, DeactivatedTriggerStopsTurningWhileItsMoveRunsOn) {
    Enter("/Exit", "/Leaver");
    engine.RunFor(1);
    Obj("/Exit").SetActive(false);
    Obj("/Leaver").transform().SetEulerAngles({0, 0, 0});
    const glm::quat set = RotationOf("/Leaver");
    engine.RunFor(9.2);
    EXPECT_EQ(RotationOf("/Leaver"), set);
    EXPECT_EQ(PositionOf("/Leaver"), PositionOf("/Points/Away"));
}

}  // namespace
}  // namespace enginetest
