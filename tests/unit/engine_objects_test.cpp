// Scene objects and components: the live state, the enabled flag and the handlers that follow them,
// the order in which handlers run, and destruction at the end of the frame.

#include "engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A > B > C, each carrying a probe.
constexpr const char* kChain = R"({"objects": [
  {"name": "A", "components": [{"type": "TestProbe"}], "children": [
    {"name": "B", "components": [{"type": "TestProbe"}], "children": [
      {"name": "C", "components": [{"type": "TestProbe"}]}]}]}]})";

class ObjectsTest : public EngineTest {};

// Goes through combinations of the three flags and checks that an object is live only when its own
// flag and those of its parents are set. For example, with A on, B off and C on, A is live while B
// and C are not.
TEST_F(ObjectsTest, LiveOnlyWhenItAndEveryParentIsActive) {
    struct Case {
        bool a, b, c;              // own active flags
        bool liveA, liveB, liveC;  // expected live states
    };
    const Case cases[] = {
        {true, true, true, true, true, true},       {false, true, true, false, false, false},
        {true, false, true, true, false, false},    {true, true, false, true, true, false},
        {false, false, false, false, false, false},
    };
    LoadJson(kChain);
    // The references stay good through all cases, as the loop only changes flags and neither loads
    // nor destroys anything.
    platform::SceneObject& a = Obj("/A");
    platform::SceneObject& b = Obj("/A/B");
    platform::SceneObject& c = Obj("/A/B/C");
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "active " << k.a << k.b << k.c);
        // All three flags are set in every case, so nothing carries over from the case before.
        a.SetActive(k.a);
        b.SetActive(k.b);
        c.SetActive(k.c);
        EXPECT_EQ(a.live(), k.liveA);
        EXPECT_EQ(b.live(), k.liveB);
        EXPECT_EQ(c.live(), k.liveC);
        // An object keeps its own flag while a parent is off. That is how it can come back when
        // the parent does.
        EXPECT_EQ(c.activeSelf(), k.c);
        // The probe is enabled in the scene data, so here its state depends on its object alone.
        EXPECT_EQ(ProbeAt("/A/B/C").liveAndEnabled(), k.liveC);
    }
}

TEST_F(ObjectsTest, AnObjectOutsideALoadedSceneIsNeverLive) {
    AddScene("Other", R"({"objects": [{"name": "X"}]})");
    ASSERT_TRUE(engine.library().AddTemplate("Thing", kChain));
    LoadJson(kChain);
    platform::SceneObject& a = Obj("/A");
    // Shares ownership so that the object can still be looked at after the load has removed it
    // from the scene. The plain reference a gives no such guarantee.
    std::shared_ptr<platform::SceneObject> held = a.shared_from_this();
    ASSERT_TRUE(engine.LoadScene("Other"));
    EXPECT_TRUE(held->hasLeft());
    EXPECT_FALSE(held->live());
    // Being active is not enough: an object that has left its scene does not become live again
    // through its flag.
    held->SetActive(true);
    EXPECT_FALSE(held->live());

    // A template's own objects are only copied, never live.
    auto prototype = engine.library().Template("Thing");
    // Stops here if the template is missing, since value() is used next.
    ASSERT_TRUE(prototype);
    EXPECT_FALSE(prototype.value().prototype()->live());
}

TEST_F(ObjectsTest, EnabledAndDisabledHandlersFollowTheParents) {
    LoadJson(kChain);
    EXPECT_THAT(TakeOnly("enabled"), ElementsAre("A.enabled", "B.enabled", "C.enabled"));

    Obj("/A").SetActive(false);
    // The whole chain is told, parents before children, although only A's flag changed.
    EXPECT_THAT(Take(), ElementsAre("A.disabled", "B.disabled", "C.disabled"));
    // B switched off under an inactive parent: already not live, nothing to tell.
    Obj("/A/B").SetActive(false);
    EXPECT_THAT(Take(), IsEmpty());
    // A comes back; B is still off, so it and C stay quiet.
    Obj("/A").SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("A.enabled"));
    Obj("/A/B").SetActive(true);
    // C's own flag was left set all along, so it comes back together with B.
    EXPECT_THAT(Take(), ElementsAre("B.enabled", "C.enabled"));
    // Setting the flag it already has tells nothing.
    Obj("/A").SetActive(true);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(ObjectsTest, ReparentingFollowsTheNewParentsLiveState) {
    LoadJson(R"({"objects": [
      {"name": "Off", "active": false},
      {"name": "P", "components": [{"type": "TestProbe"}]}]})");
    Take();
    // Moving changes the path as well, so from here the object is found as /Off/P.
    Obj("/P").SetParent(&Obj("/Off"));
    EXPECT_FALSE(Obj("/Off/P").live());
    // P's own flag is untouched. It is told disabled because its new parent is not active, and
    // told enabled again once it becomes a root.
    EXPECT_THAT(Take(), ElementsAre("P.disabled"));
    Obj("/Off/P").SetParent(nullptr);
    EXPECT_TRUE(Obj("/P").live());
    EXPECT_THAT(Take(), ElementsAre("P.enabled"));
    // A parent cannot become its own child's child.
    platform::SceneObject& child = engine.CreateObject("Child", &Obj("/P"));
    // Such a move would close the tree into a loop that no root leads to. The error goes straight
    // to the caller, as no handler is running.
    EXPECT_THROW(Obj("/P").SetParent(&child), platform::GameError);
}

TEST_F(ObjectsTest, TheComponentsEnabledFlag) {
    // The object is active and only the component is off, which sets this case apart from those
    // with an inactive object.
    LoadJson(R"({"objects": [{"name": "A", "components": [{"type": "TestProbe", "enabled": false}]}]})");
    Probe& a = ProbeAt("/A");
    // Disabled in the scene data: created, but neither told enabled nor run.
    EXPECT_THAT(Take(), ElementsAre("A.created"));
    engine.RunFrame();
    EXPECT_THAT(Take(), IsEmpty());

    a.SetEnabled(true);
    // Told at once, without waiting for a frame.
    EXPECT_THAT(Take(), ElementsAre("A.enabled"));
    engine.RunFrame();
    // The first frame comes now and not when the component was created. No physics line can be in
    // the list, as physics steps start only after the first frame.
    EXPECT_THAT(Take(), ElementsAre("A.first", "A.frame", "A.late"));

    a.SetEnabled(false);
    EXPECT_THAT(Take(), ElementsAre("A.disabled"));
    engine.RunFrame();
    EXPECT_THAT(Take(), IsEmpty());

    // Switched on and off while its object is inactive: nothing to tell.
    Obj("/A").SetActive(false);
    // The flag is stored silently while the object is inactive and its last value counts: on, off,
    // on ends as on, so activating the object gives exactly one line.
    a.SetEnabled(true);
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_THAT(Take(), IsEmpty());
    Obj("/A").SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("A.enabled"));
}

// Three probes are kept from running in three ways: by the component's flag, by the object's own
// flag and by a parent's flag. Only Live may journal anything.
TEST_F(ObjectsTest, OnlyLiveEnabledComponentsRunTheirHandlers) {
    // A frame of 0.04 s holds two steps of 0.02 s.
    engine.SetFrameDuration(1.0 / 25.0);  // two physics steps a frame
    LoadJson(R"({"objects": [
      {"name": "Live", "components": [{"type": "TestProbe"}]},
      {"name": "Disabled", "components": [{"type": "TestProbe", "enabled": false}]},
      {"name": "Inactive", "active": false, "components": [{"type": "TestProbe"}]},
      {"name": "Parent", "active": false, "children": [{"name": "Child", "components": [{"type": "TestProbe"}]}]}]})");
    Take();
    engine.RunFrames(2);
    // The first frame has no physics lines although its time would cover two steps, because Live
    // has not had its first frame when they are taken. The second frame shows both steps ahead of
    // the per-frame handler.
    EXPECT_THAT(Take(), ElementsAre("Live.first", "Live.frame", "Live.late", "Live.physics", "Live.physics",
                                    "Live.frame", "Live.late"));
}

TEST_F(ObjectsTest, CreationHandlerRunsOnEveryWayOfCreating) {
    ASSERT_TRUE(engine.library().AddTemplate(
        "Spawn",
        R"({"objects": [{"name": "Copy", "active": false, "components": [{"type": "TestProbe"}]}]})"));
    // Loaded with a scene, also on an inactive object and for a disabled component.
    LoadJson(R"({"objects": [
      {"name": "On", "components": [{"type": "TestProbe"}]},
      {"name": "Off", "active": false, "components": [{"type": "TestProbe"}]},
      {"name": "Disabled", "components": [{"type": "TestProbe", "enabled": false}]}]})");
    // On is told enabled before Off is created, so the load does not create everything first and
    // enable it afterwards. The last two are created but not told enabled.
    EXPECT_THAT(Take(), ElementsAre("On.created", "On.enabled", "Off.created", "Disabled.created"));
    // Added by code, to a live and to an inactive object.
    Obj("/On").Add<Probe>().label = "ignored";  // label is set after the handler: it journals the name
    Obj("/Off").Add<Probe>();
    // On already carried a probe; the new one has its own created and enabled lines, and the old
    // one is not told again.
    EXPECT_THAT(Take(), ElementsAre("On.created", "On.enabled", "Off.created"));
    // Copied from a template whose root is inactive.
    auto spawn = engine.library().Template("Spawn");
    ASSERT_TRUE(spawn);
    // The root's inactive flag comes along with the copy, so the copy is created without being
    // enabled.
    platform::SceneObject& copy = engine.Copy(spawn.value());
    EXPECT_FALSE(copy.live());
    EXPECT_THAT(Take(), ElementsAre("Copy.created"));
}

TEST_F(ObjectsTest, FirstFrameHandlerRunsOnceInALifeOnTheFirstLiveFrame) {
    LoadJson(R"({"objects": [
      {"name": "A", "components": [{"type": "TestProbe"}]},
      {"name": "Late", "active": false, "components": [{"type": "TestProbe"}]}]})");
    Take();
    // Late is inactive, so its first frame is put off and not lost.
    engine.RunFrame();
    EXPECT_THAT(TakeOnly("first"), ElementsAre("A.first"));
    // Off and on again: no second first-frame handler.
    Obj("/A").SetActive(false);
    engine.RunFrame();
    Obj("/A").SetActive(true);
    engine.RunFrames(2);
    // Covers the frame A was off and the two after it came back.
    EXPECT_THAT(TakeOnly("first"), IsEmpty());
    // An object that goes live later has its first frame then: the first-frame handlers of the
    // frame run before all its per-frame handlers.
    Obj("/Late").SetActive(true);
    Take();
    engine.RunFrame();
    // Late.first comes before A.frame although A stands earlier in the scene, so the first-frame
    // handlers are a round of their own. Physics lines are left out because a step need not fall
    // in each frame.
    EXPECT_THAT(TakeExcept("physics"),
                ElementsAre("Late.first", "A.frame", "Late.frame", "A.late", "Late.late"));
}

TEST_F(ObjectsTest, ComponentsSwitchedOnByAFirstFrameHandlerHaveTheirsInTheSameFrame) {
    LoadJson(R"({"objects": [
      {"name": "A", "components": [{"type": "TestProbe"}]},
      {"name": "B", "active": false, "components": [{"type": "TestProbe"}]}]})");
    // Switches B on while the round of first-frame handlers is running.
    ProbeAt("/A").When(Handler::FirstFrame, [this](Probe&) { Obj("/B").SetActive(true); });
    Take();
    engine.RunFrame();
    // B is told enabled inside A's handler, then has its own first frame before any per-frame
    // handler runs, and so takes part in the rest of the frame too.
    EXPECT_THAT(Take(),
                ElementsAre("A.first", "B.enabled", "B.first", "A.frame", "B.frame", "A.late", "B.late"));
}

TEST_F(ObjectsTest, HandlersRunInSceneOrderThenCreationOrder) {
    // A1 carries two probes. The second has a label so that its lines can be told from those of
    // the first.
    LoadJson(R"({"objects": [
      {"name": "A", "components": [{"type": "TestProbe"}], "children": [
        {"name": "A1", "components": [{"type": "TestProbe"}, {"type": "TestProbe", "label": "A1b"}]}]},
      {"name": "B", "components": [{"type": "TestProbe"}]}]})");
    NewProbe("C");
    // Sits on A, the first object, but was created last. It therefore runs after C.
    Obj("/A").Add<Probe>().label = "A+";
    engine.RunFrame();
    EXPECT_THAT(TakeOnly("frame"),
                ElementsAre("A.frame", "A1.frame", "A1b.frame", "B.frame", "C.frame", "A+.frame"));
    // Makes the frame as long as one physics step, so that a step falls in it.
    engine.SetFrameDuration(1.0 / 50.0);
    engine.RunFrame();
    EXPECT_THAT(TakeOnly("physics"), ElementsAre("A.physics", "A1.physics", "A1b.physics", "B.physics",
                                                 "C.physics", "A+.physics"));
}

TEST_F(ObjectsTest, FindingObjectsAndComponents) {
    LoadJson(R"({"objects": [
      {"name": "A", "tag": "Player", "children": [{"name": "Kid", "tag": "Player", "components": [{"type": "TestProbe"}]}]},
      {"name": "Hidden", "tag": "Player", "active": false, "components": [{"type": "TestProbe"}]},
      {"name": "B", "tag": "Player"}]})");
    // A path starts with a slash and names each object from the root down. The name alone and the
    // bare slash find nothing.
    EXPECT_EQ(engine.Find("/A/Kid"), &Obj("/A/Kid"));
    EXPECT_EQ(engine.Find("/A/Nobody"), nullptr);
    EXPECT_EQ(engine.Find("A"), nullptr);
    EXPECT_EQ(engine.Find("/"), nullptr);
    const auto tagged = engine.FindAllWithTag("Player");
    // Hidden has the tag but is inactive, so three of the four remain. The check stops the test
    // before the list is indexed.
    ASSERT_EQ(tagged.size(), 3u);  // live ones only, in scene order
    EXPECT_EQ(tagged[0], &Obj("/A"));
    EXPECT_EQ(tagged[1], &Obj("/A/Kid"));
    EXPECT_EQ(tagged[2], &Obj("/B"));
    EXPECT_EQ(engine.FindWithTag("Nothing"), nullptr);

    Obj("/A").SetActive(false);
    // With A off, Kid is not live either, and Hidden was inactive from the start, so no live probe
    // is left.
    EXPECT_EQ(engine.FindComponent<Probe>(), nullptr);
    // With true, components that are not live count as well, and Kid comes before Hidden in scene
    // order.
    EXPECT_EQ(engine.FindComponent<Probe>(true), &ProbeAt("/A/Kid"));
    // The search upwards begins with the object itself.
    EXPECT_EQ(Obj("/A/Kid").GetInParents<Probe>(), &ProbeAt("/A/Kid"));
    // Get looks at the object alone. The probe on A's child does not count.
    EXPECT_EQ(Obj("/A").Get<Probe>(), nullptr);
}

class DestructionTest : public EngineTest {
protected:
    void SetUp() override {
        // A's target refers to the object B and its partner to the probe on B1. Both stand later
        // in the data than A, so the references reach things not yet read when A is.
        LoadJson(R"({"objects": [
          {"name": "A", "components": [{"type": "TestProbe", "target": "/B", "partner": "/B/B1"}]},
          {"name": "B", "components": [{"type": "TestProbe"}], "children": [
            {"name": "B1", "components": [{"type": "TestProbe"}]}]}]})");
        // Puts the first frames behind, so that the lists below hold no ".first" lines.
        engine.RunFrame();
        Take();
    }
};

TEST_F(DestructionTest, ADestroyedObjectRunsToTheEndOfTheFrameThenLeavesWithItsChildren) {
    Probe& a = ProbeAt("/A");
    // The handler stays set and runs again in the second frame below, when its target has gone.
    a.When(Handler::Frame, [](Probe& p) {
        p.target->Destroy();
        p.Note(p.target ? "still there" : "gone");
    });
    // Its delayed calls still run in the frame it was destroyed in.
    ProbeAt("/B").When(Handler::Frame, [](Probe& p) { p.CallLater("Ping", 0); });
    // Three objects: A, B and B1. Destroying B takes its child along, which leaves one.
    const std::size_t before = engine.objectCount();
    engine.RunFrame();
    // Destroy only marks the object: B and B1 still take the per-frame pass, the delayed call and
    // the late pass. At the end both are told disabled before either is told destroyed, parent
    // first.
    EXPECT_THAT(TakeExcept("physics"),
                ElementsAre("A.frame", "A.still there", "B.frame", "B1.frame", "B.ping", "A.late", "B.late",
                            "B1.late", "B.disabled", "B1.disabled", "B.destroyed", "B1.destroyed"));
    EXPECT_EQ(engine.Find("/B"), nullptr);
    EXPECT_EQ(engine.objectCount(), before - 2);
    // A reference to something that has left reads as empty, and both Require and dereferencing
    // throw instead of giving a dangling object. partner is emptied as well, though B1 left only
    // as a child of B.
    EXPECT_FALSE(a.target);
    EXPECT_EQ(a.target.get(), nullptr);
    EXPECT_FALSE(a.partner);
    EXPECT_THROW(a.target.Require(), platform::GameError);
    EXPECT_THROW(*a.partner, platform::GameError);

    engine.RunFrame();
    // A's handler started again, but using the lost target ended it before its note, so there is
    // neither "A.gone" nor "A.still there". The late pass runs all the same.
    EXPECT_THAT(TakeExcept("physics"), ElementsAre("A.frame", "A.late"));
}

TEST_F(DestructionTest, ObjectsDestroyedByDestructionHandlersLeaveInTheSameEndOfFrame) {
    // Destroys A while the end of the frame is already under way.
    ProbeAt("/B").When(Handler::Destroyed, [this](Probe&) { Obj("/A").Destroy(); });
    Obj("/B").Destroy();
    Obj("/B").Destroy();  // twice is once
    engine.RunFrame();
    // A goes after the whole of B's tree and not in the middle of it. B appears once although it
    // was destroyed twice.
    EXPECT_THAT(TakeOnly("destroyed"), ElementsAre("B.destroyed", "B1.destroyed", "A.destroyed"));
    // A single frame is enough; A is not left over for the next one.
    EXPECT_TRUE(engine.Roots().empty());
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(DestructionTest, DestroyingAChildLeavesItsParent) {
    Obj("/B/B1").Destroy();
    engine.RunFrame();
    EXPECT_EQ(engine.Find("/B/B1"), nullptr);
    // The parent's list of children is cleared too, not only the lookup by path.
    EXPECT_TRUE(Obj("/B").children().empty());
    EXPECT_THAT(TakeOnly("destroyed"), ElementsAre("B1.destroyed"));
}

TEST_F(DestructionTest, AComponentHeldPastItsObjectReadsItAsGone) {
    // Keeps the component in memory after its object has left, as game code holding a shared
    // pointer would.
    std::shared_ptr<Probe> held = Obj("/B").GetShared<Probe>();
    Obj("/B").Destroy();
    engine.RunFrame();
    // The questions with a plain answer, such as liveAndEnabled, give null or false. The calls
    // that need the object or the engine throw.
    EXPECT_EQ(held->objectOrNull(), nullptr);
    EXPECT_FALSE(held->liveAndEnabled());
    EXPECT_THROW(held->object(), platform::GameError);
    EXPECT_THROW(held->engine(), platform::GameError);
    EXPECT_THROW(held->CallLater("Ping", 1), platform::GameError);
    EXPECT_THROW(held->StartRoutine({}), platform::GameError);
    // Even the name used in error lines can be had without an object, so a failure of such a
    // component can still be reported.
    EXPECT_EQ(held->LogName(), "TestProbe on an object that has left the scene");
    held->SetEnabled(false);  // harmless
    EXPECT_EQ(engine.FindComponent<Probe>(true), &ProbeAt("/A"));
    // A handler using it fails with one error line, not a crash.
    ProbeAt("/A").When(Handler::Frame, [held](Probe&) { held->object().SetActive(false); });
    engine.RunFrame();
    // The line names the probe on /A, whose handler was running, and not the held one that caused
    // the error.
    EXPECT_THAT(Errors(),
                ElementsAre("error: TestProbe on /A, per-frame handler: TestProbe is no longer attached "
                            "to a scene object"));
}

}  // namespace
}  // namespace enginetest
