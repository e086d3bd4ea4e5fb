// Loading scenes: the new scene is the only one, objects kept across loads stay, a load asked for
// during a frame takes effect at its end, and a scene that does not load leaves the current one.

#include "engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Loads small scenes made of probes and checks the order of the notes those probes leave when they
// are created, run, disabled or destroyed. Each fixture test starts with First loaded and one
// frame run, then calls LoadScene between frames, inside a frame handler or under Guard, and reads
// the notes back with Take or one of its filtered forms. Taking notes also clears them, so each
// check covers what happened since the last one. NoteAfter is the routine used to show that
// waiting work outlives a load; it holds its probe by reference, so that probe must still exist
// when the wait ends.
platform::Routine NoteAfter(Probe& p, double seconds) {
    co_await platform::Wait(seconds);
    p.Note("resumed");
}

// Tests begin with First active, one load counted and no notes pending. Changing this setup shifts
// the load counts and note lists the tests expect.
class ScenesTest : public EngineTest {
protected:
    void SetUp() override {
        // Holder carries no probe, so it leaves no notes and its removal has to be checked by path
        // or by object count. Kid stands at (5, 0, 0) + (1, 2, 3) = (6, 2, 3) in the world.
        AddScene("First", R"({"objects": [
          {"name": "A", "components": [{"type": "TestProbe"}]},
          {"name": "Holder", "position": [5, 0, 0], "children": [
            {"name": "Kid", "position": [1, 2, 3], "components": [{"type": "TestProbe"}]}]}]})");
        AddScene("Second", R"({"objects": [{"name": "X", "components": [{"type": "TestProbe"}]}]})");
        ASSERT_TRUE(engine.LoadScene("First"));
        // Uses up the "first" notes of A and Kid, so a later "first" can come only from a newly
        // made object.
        engine.RunFrame();
        Take();
    }
};

TEST_F(ScenesTest, ALoadedSceneIsTheOnlyScene) {
    ASSERT_TRUE(engine.LoadScene("Second"));
    // Called between frames, LoadScene has finished the swap by the time it returns. Each old
    // object is disabled and destroyed before the next one, and the old scene is gone before X is
    // created.
    EXPECT_THAT(Take(), ElementsAre("A.disabled", "A.destroyed", "Kid.disabled", "Kid.destroyed", "X.created",
                                    "X.enabled"));
    EXPECT_EQ(engine.activeSceneName(), "Second");
    // The load in SetUp was the first.
    EXPECT_EQ(engine.sceneLoads(), 2);
    ASSERT_EQ(engine.Roots().size(), 1u);
    EXPECT_EQ(engine.Roots()[0]->name(), "X");
    EXPECT_EQ(engine.Find("/A"), nullptr);
    EXPECT_EQ(engine.objectCount(), 1u);
    // Loading the same scene again makes it afresh.
    ASSERT_TRUE(engine.LoadScene("Second"));
    EXPECT_THAT(Take(), ElementsAre("X.disabled", "X.destroyed", "X.created", "X.enabled"));
    EXPECT_EQ(engine.sceneLoads(), 3);
}

TEST_F(ScenesTest, ObjectsKeptAcrossLoadsStay) {
    Obj("/A").KeepAcrossLoads();
    // A kept child becomes a root where it stood.
    Obj("/Holder/Kid").KeepAcrossLoads();
    // The path changes with the parent, so from here on Kid is found at /Kid and no longer under
    // Holder.
    EXPECT_TRUE(Obj("/Kid").keptAcrossLoads());
    EXPECT_EQ(Obj("/Kid").parent(), nullptr);
    EXPECT_EQ(Obj("/Kid").transform().position(), glm::vec3(6, 2, 3));
    EXPECT_TRUE(Obj("/Holder").children().empty());

    ASSERT_TRUE(engine.LoadScene("Second"));
    // No leaving notes from A or Kid shows that they were kept, not destroyed and made again.
    EXPECT_THAT(Take(), ElementsAre("X.created", "X.enabled"));
    engine.RunFrame();
    // Scene order, then the kept objects; their first frame was long ago.
    ASSERT_EQ(engine.Roots().size(), 3u);
    EXPECT_EQ(engine.Roots()[0]->name(), "X");
    EXPECT_THAT(TakeOnly("first"), ElementsAre("X.first"));
    EXPECT_TRUE(Obj("/A").live());
    EXPECT_TRUE(Obj("/Kid").live());
    EXPECT_EQ(engine.Find("/Holder"), nullptr);

    // Being kept lasts beyond one load. The check uses Kid because the kept and the new one have
    // different paths, while the kept A and the new A would both be /A.
    ASSERT_TRUE(engine.LoadScene("First"));
    EXPECT_TRUE(engine.Find("/Kid") && engine.Find("/Holder/Kid"));  // the kept one and the new one
    EXPECT_THAT(TakeOnly("destroyed"), ElementsAre("X.destroyed"));
}

TEST_F(ScenesTest, AKeptObjectStillRunsItsRoutinesAfterALoad) {
    Obj("/A").KeepAcrossLoads();
    ProbeAt("/A").StartRoutine(NoteAfter(ProbeAt("/A"), 0.05));
    ASSERT_TRUE(engine.LoadScene("Second"));
    // The three frames together must cover the 0.05 seconds of the wait.
    engine.RunFrames(3);
    EXPECT_THAT(TakeOnly("resumed"), ElementsAre("A.resumed"));
}

TEST_F(ScenesTest, ALoadAskedForDuringAFrameTakesEffectAtItsEnd) {
    ProbeAt("/A").When(Handler::Frame, [this](Probe& p) {
        // Here true means only that the request was taken; the note on the next line still carries
        // the name First.
        ASSERT_TRUE(engine.LoadScene("Second"));
        p.Note(engine.activeSceneName());
        // Destroyed after the load was asked for, yet Kid still gets its frame and late calls,
        // then leaves ahead of the scene.
        Obj("/Holder/Kid").Destroy();
    });
    engine.RunFrame();
    EXPECT_THAT(TakeExcept("physics"),
                ElementsAre("A.frame", "A.First", "Kid.frame", "A.late", "Kid.late",  // the old scene runs on
                            "Kid.disabled", "Kid.destroyed",  // destroyed objects leave
                            "A.disabled", "A.destroyed",      // then the old scene
                            "X.created", "X.enabled"));
    EXPECT_EQ(engine.activeSceneName(), "Second");
    // X was created at the end of the previous frame, so its first frame is this one.
    engine.RunFrame();
    EXPECT_THAT(TakeExcept("physics"), ElementsAre("X.first", "X.frame", "X.late"));
}

TEST_F(ScenesTest, ALoadGameCodeAsksForBetweenFramesWaitsForTheEndOfTheNextFrame) {
    // A scripted press or call runs game code between frames; its scene stays under it.
    engine.Guard(&ProbeAt("/A"), "operation", [this] {
        ASSERT_TRUE(engine.LoadScene("Second"));
        ProbeAt("/A").Note(engine.activeSceneName());
    });
    EXPECT_THAT(Take(), ElementsAre("A.First"));
    EXPECT_NE(engine.Find("/A"), nullptr);
    engine.RunFrame();
    EXPECT_EQ(engine.activeSceneName(), "Second");
    EXPECT_EQ(engine.Find("/A"), nullptr);
}

TEST_F(ScenesTest, ASceneThatDoesNotLoadLeavesTheCurrentOne) {
    struct Case {
        const char* name;
        const char* json;  // nullptr: no such scene
        const char* error;
    };
    const Case cases[] = {
        {"Missing", nullptr, "Scene \"Missing\" could not be loaded: there is no scene of that name"},
        {"BadType", R"({"objects": [{"name": "Y", "components": [{"type": "NoSuchType"}]}]})",
         "Scene \"BadType\" could not be loaded: BadType: /Y: unknown component type \"NoSuchType\""},
        {"BadRef",
         R"({"objects": [{"name": "Y", "components": [{"type": "TestProbe", "target": "/Nobody"}]}]})",
         "Scene \"BadRef\" could not be loaded: BadRef: /Y: TestProbe.target: no object at \"/Nobody\" in "
         "this file"},
        {"BadField", R"({"objects": [{"name": "Y", "components": [{"type": "TestProbe", "label": 3}]}]})",
         "Scene \"BadField\" could not be loaded: BadField: /Y: TestProbe.label: expected a string, got an "
         "int"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A case without JSON is never added, which is what makes its name unknown.
        if (k.json) AddScene(k.name, k.json);
        engine.log().Clear();
        // The engine is shared by the cases, so the frame run for the previous case has left notes
        // that would break the IsEmpty check below.
        Take();
        platform::Status s = engine.LoadScene(k.name);
        EXPECT_FALSE(s);
        EXPECT_EQ(s.error(), k.error);
        EXPECT_THAT(engine.log().Lines(), ElementsAre(k.error));
        EXPECT_EQ(engine.activeSceneName(), "First");
        EXPECT_TRUE(Obj("/A").live());
        // Nothing of the old scene was disabled, and no half-built Y left a created note, even
        // where its component type is valid.
        EXPECT_THAT(Take(), IsEmpty());

        // Asked for during a frame: the same line at the end of the frame, and the scene stays.
        engine.log().Clear();
        ProbeAt("/A").When(Handler::Frame, [&](Probe& p) {
            engine.LoadScene(k.name);
            // Takes the handler off again, so the load is asked for in one frame only.
            p.When(Handler::Frame, nullptr);
        });
        engine.RunFrame();
        EXPECT_THAT(engine.log().Lines(), ElementsAre(k.error));
        EXPECT_EQ(engine.activeSceneName(), "First");
        EXPECT_TRUE(Obj("/A").live());
    }
}

TEST_F(ScenesTest, ObjectsMadeWhileTheOldSceneLeavesLeaveWithIt) {
    // Runs inside LoadScene, while A is being destroyed, so Straggler comes into being in the
    // middle of the teardown.
    ProbeAt("/A").When(Handler::Destroyed, [this](Probe&) { NewProbe("Straggler"); });
    ASSERT_TRUE(engine.LoadScene("Second"));
    EXPECT_EQ(engine.Find("/Straggler"), nullptr);
    EXPECT_EQ(engine.objectCount(), 1u);
    Take();
    engine.RunFrames(2);
    // A Straggler that was still running but could not be found by path would show up here with
    // its own frame notes.
    EXPECT_THAT(TakeOnly("frame"), ElementsAre("X.frame", "X.frame"));
}

TEST_F(ScenesTest, AKeptObjectDestroyedWhileTheOldSceneLeavesStillLeaves) {
    Obj("/A").KeepAcrossLoads();
    // Kid is destroyed during the load, so A is destroyed just when the load is carrying it over.
    // Keeping must not cancel that.
    ProbeAt("/Holder/Kid").When(Handler::Destroyed, [this](Probe&) { Obj("/A").Destroy(); });
    ASSERT_TRUE(engine.LoadScene("Second"));
    engine.RunFrame();
    EXPECT_EQ(engine.Find("/A"), nullptr);
    EXPECT_THAT(TakeOnly("destroyed"), ElementsAre("Kid.destroyed", "A.destroyed"));
}

TEST_F(ScenesTest, AKeptObjectDestroyedBeforeALoadBetweenFramesStillLeaves) {
    Obj("/A").KeepAcrossLoads();
    // Destroyed before the load starts: the keep mark must not bring A through.
    Obj("/A").Destroy();
    ASSERT_TRUE(engine.LoadScene("Second"));
    engine.RunFrame();
    EXPECT_EQ(engine.Find("/A"), nullptr);
}

}  // namespace
}  // namespace enginetest
