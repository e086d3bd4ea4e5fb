// The lists the frame's passes of handlers run from: each pass reaches the live, enabled components
// whose types implement it, in scene order then creation order, however they were switched off and
// on, moved, kept across a load or copied, and whatever a handler of the same pass changes; and a
// failure of any kind in game code is one line and never holds a later scene load back.

#include "engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Types that implement one pass each, one through its base, and one that implements none.
class FrameOnly : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<FrameOnly>&) {}

protected:
    // The word after the dot is what PassesOfAFrame selects lines by, so it must stay the word of
    // this pass.
    void OnFrame() override { Journal().push_back(object().name() + ".frame"); }
};
// Overrides no handler itself, so its ".frame" line in EachPassReachesTheTypesThatImplementIt can
// come only from FrameOnly and shows that an inherited override counts as implementing the pass.
class InheritsFrame : public FrameOnly {
public:
    static void Describe(platform::TypeBuilder<InheritsFrame>&) {}
};
class LateOnly : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<LateOnly>&) {}

private:
    void OnLateFrame() override { Journal().push_back(object().name() + ".late"); }
};
class PhysicsOnly : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<PhysicsOnly>&) {}

private:
    void OnPhysicsStep() override { Journal().push_back(object().name() + ".physics"); }
};
// Journals nothing. It stands alone on N and beside a FrameOnly on F, so the expected lists also
// show that a type without passes adds no line and does not disturb its neighbour.
class NoPasses : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<NoPasses>&) {}
};

class HandlerListsTest : public EngineTest {
public:
    // The types have to be registered before a scene that names them is loaded, so this is done
    // ahead of the test bodies.
    HandlerListsTest() {
        platform::Types().Add<FrameOnly>("TestFrameOnly");
        platform::Types().Add<InheritsFrame>("TestInheritsFrame");
        platform::Types().Add<LateOnly>("TestLateOnly");
        platform::Types().Add<PhysicsOnly>("TestPhysicsOnly");
        platform::Types().Add<NoPasses>("TestNoPasses");
        // kAllThree holds one physics line for each component. A frame twice as long would bring
        // two, and a shorter one sometimes none.
        engine.SetFrameDuration(1.0 / 50.0);  // one physics step a frame
    }

    // The journal of one frame's three passes.
    std::vector<std::string> PassesOfAFrame() {
        // Drops what loading and earlier frames journalled, so that the result holds this frame
        // alone.
        Take();
        engine.RunFrame();
        std::vector<std::string> lines;
        // The pass is the outer loop, so lines come out grouped as physics, frame, late whatever
        // order the passes ran in. The result proves the order inside each pass, not the order of
        // the passes. Lines with other endings, such as ".enabled", are left out.
        for (const char* word : {"physics", "frame", "late"})
            for (const std::string& line : Journal())
                if (line.ends_with(std::string(".") + word)) lines.push_back(line);
        // Journal() was read without being emptied, so the frame's lines are dropped here and
        // cannot turn up in a later check.
        Take();
        return lines;
    }
};

// Scene order is depth first: A and B are children of G, which stands before C, so they come
// before it in each pass.
const std::vector<std::string> kAllThree = {"A.physics", "B.physics", "C.physics", "A.frame", "B.frame",
                                            "C.frame",   "A.late",    "B.late",    "C.late"};

// Switches B off in four ways and expects it back between A and C each time. A list that put a
// returning component at its end would give A, C, B and fail.
TEST_F(HandlerListsTest, AComponentSwitchedOffAndOnComesBackInItsPlace) {
    struct Case {
        const char* way;
        // Both take the fixture and look objects up by path when they are called, because the
        // scene is loaded anew for each case and a reference taken earlier would belong to the
        // previous one.
        std::function<void(HandlerListsTest&)> off, on;
    };
    const Case cases[] = {
        {"disabling the component", [](HandlerListsTest& t) { t.ProbeAt("/G/B").SetEnabled(false); },
         [](HandlerListsTest& t) { t.ProbeAt("/G/B").SetEnabled(true); }},
        {"deactivating the object", [](HandlerListsTest& t) { t.Obj("/G/B").SetActive(false); },
         [](HandlerListsTest& t) { t.Obj("/G/B").SetActive(true); }},
        {"deactivating the parent", [](HandlerListsTest& t) { t.Obj("/G").SetActive(false); },
         [](HandlerListsTest& t) { t.Obj("/G").SetActive(true); }},
        {"moving it under an inactive object and back",
         [](HandlerListsTest& t) { t.Obj("/G/B").SetParent(&t.Obj("/Shelf")); },
         [](HandlerListsTest& t) { t.Obj("/Shelf/B").SetParent(&t.Obj("/G")); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.way);
        LoadJson(R"({"objects": [
          {"name": "G", "children": [
            {"name": "A", "components": [{"type": "TestProbe"}]},
            {"name": "B", "components": [{"type": "TestProbe"}]}]},
          {"name": "C", "components": [{"type": "TestProbe"}]},
          {"name": "Shelf", "active": false}]})");
        // A component takes no physics step before its first frame, so without this frame the
        // three ".physics" lines would be missing below.
        engine.RunFrame();  // the first frames
        EXPECT_THAT(PassesOfAFrame(), ElementsAreArray(kAllThree));
        k.off(*this);
        // No line of B's may appear in any of the three passes. What A and C journal is not
        // compared here.
        for (const std::string& line : PassesOfAFrame()) EXPECT_NE(line.substr(0, 2), "B.");
        k.on(*this);
        // B's physics line is expected at once: coming back does not make it wait for another
        // first frame.
        EXPECT_THAT(PassesOfAFrame(), ElementsAreArray(kAllThree));
    }
}

TEST_F(HandlerListsTest, AMoveKeepsTheComponentsPlaceInTheOrder) {
    // The order is that of the scene as it was built and of creation after; moving an object
    // later in the scene does not move its handlers.
    LoadJson(R"({"objects": [
      {"name": "G", "children": [
        {"name": "A", "components": [{"type": "TestProbe"}]},
        {"name": "B", "components": [{"type": "TestProbe"}]}]},
      {"name": "C", "components": [{"type": "TestProbe"}]}]})");
    engine.RunFrame();
    // Without a parent A becomes a root, the last one, so the tree now reads G/B, C, A.
    Obj("/G/A").SetParent(nullptr);
    EXPECT_EQ(engine.Roots().back()->name(), "A");
    // A still runs first although it is now last in the tree. If the lists were sorted again from
    // the tree, the order would be B, C, A.
    EXPECT_THAT(PassesOfAFrame(), ElementsAreArray(kAllThree));
}

// Runs seven changes in each of the three passes, 21 runs in all. B makes the change from inside
// its own handler, so A has already run and C is still to come when the list is altered.
TEST_F(HandlerListsTest, WhatAHandlerChangesTakesEffectInTheSamePassInOrder) {
    struct Change {
        const char* what;
        std::function<void(HandlerListsTest&)> before;  // between the frames
        std::function<void(HandlerListsTest&)> during;  // in B's handler of the pass
        // Object names only; linesOf adds the word of the pass, so that one table serves all
        // three.
        std::vector<std::string> thisFrame, nextFrame;  // the pass's lines
    };
    // A real function that does nothing, since calling an empty std::function would throw when the
    // loop calls before.
    const auto none = [](HandlerListsTest&) {};
    // B stands in thisFrame in every row, as its line is journalled before the change is made.
    // Switching acts at once on those further on, while a destroyed C still runs because it leaves
    // only at the end of the frame. D has not had its first frame, so it waits for the next pass
    // and then comes last, being the newest.
    const Change changes[] = {
        {"switching off one further on",
         none,
         [](HandlerListsTest& t) { t.ProbeAt("/C").SetEnabled(false); },
         {"A", "B"},
         {"A", "B"}},
        {"switching on one further on",
         [](HandlerListsTest& t) { t.Obj("/C").SetActive(false); },
         [](HandlerListsTest& t) { t.Obj("/C").SetActive(true); },
         {"A", "B", "C"},
         {"A", "B", "C"}},
        {"switching on one already passed",
         [](HandlerListsTest& t) { t.ProbeAt("/A").SetEnabled(false); },
         [](HandlerListsTest& t) { t.ProbeAt("/A").SetEnabled(true); },
         {"B", "C"},
         {"A", "B", "C"}},
        {"switching one further on off and on again",
         none,
         [](HandlerListsTest& t) {
             // C leaves and comes back before the pass reaches it. It must run exactly once:
             // neither skipped for having been off nor run twice for having been added again.
             t.ProbeAt("/C").SetEnabled(false);
             t.ProbeAt("/C").SetEnabled(true);
         },
         {"A", "B", "C"},
         {"A", "B", "C"}},
        {"switching itself off",
         none,
         [](HandlerListsTest& t) { t.ProbeAt("/B").SetEnabled(false); },
         {"A", "B", "C"},
         {"A", "C"}},
        {"destroying one further on",
         none,
         [](HandlerListsTest& t) { t.Obj("/C").Destroy(); },
         {"A", "B", "C"},
         {"A", "B"}},
        {"adding a component",
         none,
         [](HandlerListsTest& t) { t.NewProbe("D"); },
         {"A", "B", "C"},
         {"A", "B", "C", "D"}},
    };
    const Handler passes[] = {Handler::PhysicsStep, Handler::Frame, Handler::LateFrame};
    for (const Handler pass : passes) {
        for (const Change& change : changes) {
            SCOPED_TRACE(::testing::Message() << HandlerWord(pass) << ", " << change.what);
            // Each run needs a fresh scene, because the changes leave C destroyed, a component off
            // or D added.
            LoadJson(R"({"objects": [
              {"name": "A", "components": [{"type": "TestProbe"}]},
              {"name": "B", "components": [{"type": "TestProbe"}]},
              {"name": "C", "components": [{"type": "TestProbe"}]}]})");
            // Gives the three their first frame, without which the physics pass would not reach
            // them.
            engine.RunFrame();
            change.before(*this);
            ProbeAt("/B").When(pass, [this, pass, &change](Probe& b) {
                // Clears the handler so that the change happens once. Otherwise the next frame
                // would repeat it, and "adding a component", for example, would add a second D.
                b.When(pass, nullptr);
                change.during(*this);
            });
            // Turns names into journal lines: {"A", "B"} in the per-frame pass becomes "A.frame",
            // "B.frame".
            const auto linesOf = [&](const std::vector<std::string>& names) {
                std::vector<std::string> lines;
                for (const std::string& name : names) lines.push_back(name + "." + HandlerWord(pass));
                return lines;
            };
            // Drops the lines of the load, of the first frame and of whatever before caused.
            Take();
            engine.RunFrame();
            EXPECT_THAT(TakeOnly(HandlerWord(pass)), ElementsAreArray(linesOf(change.thisFrame)));
            // With B's handler cleared, this frame shows the lasting effect of the change.
            engine.RunFrame();
            EXPECT_THAT(TakeOnly(HandlerWord(pass)), ElementsAreArray(linesOf(change.nextFrame)));
        }
    }
}

TEST_F(HandlerListsTest, KeptObjectsRunBeforeTheNewSceneAndKeepRunningThroughTheLoad) {
    AddScene("Next", R"({"objects": [
      {"name": "X", "components": [{"type": "TestProbe"}]},
      {"name": "Y", "components": [{"type": "TestProbe"}]}]})");
    LoadJson(R"({"objects": [
      {"name": "A", "components": [{"type": "TestProbe"}]},
      {"name": "K", "components": [{"type": "TestProbe"}]},
      {"name": "Off", "components": [{"type": "TestProbe"}]}]})");
    engine.RunFrame();
    // K is kept while switched on and Off is then switched off, so the load meets a kept object
    // that is in the lists and one that is not.
    Obj("/K").KeepAcrossLoads();
    Obj("/Off").KeepAcrossLoads();
    Obj("/Off").SetActive(false);
    ASSERT_TRUE(engine.LoadScene("Next"));
    // The first frame of X and Y. Its lines are dropped so that the next frame shows only the
    // settled order.
    engine.RunFrame();
    Take();
    engine.RunFrame();
    EXPECT_THAT(TakeOnly("frame"), ElementsAre("K.frame", "X.frame", "Y.frame"));
    // Switched on after the load, the kept one is back in its own place: before the new scene.
    Obj("/Off").SetActive(true);
    engine.RunFrame();
    EXPECT_THAT(TakeOnly("frame"), ElementsAre("K.frame", "Off.frame", "X.frame", "Y.frame"));
}

TEST_F(HandlerListsTest, CopiesRunAfterWhatWasThereInTheirTreeOrder) {
    // P with a child Q shows whether a copy is placed as a whole: two copies must run P, Q, P, Q
    // and not P, P, Q, Q.
    ASSERT_TRUE(engine.library().AddTemplate("Pair", R"({"objects": [
      {"name": "P", "components": [{"type": "TestProbe"}], "children": [
        {"name": "Q", "components": [{"type": "TestProbe"}]}]}]})"));
    LoadJson(R"({"objects": [
      {"name": "A", "components": [{"type": "TestProbe", "spawn": "Pair"}]},
      {"name": "B", "components": [{"type": "TestProbe"}]}]})");
    engine.RunFrame();
    // One copy under A, made between frames; another made by A's per-frame handler, which waits
    // for its first frame until the next frame.
    engine.Copy(*ProbeAt("/A").spawn.prototype(), &Obj("/A"));
    ProbeAt("/A").When(Handler::Frame, [this](Probe& a) {
        // Clears the handler first, so that A makes one copy and not one in each frame.
        a.When(Handler::Frame, nullptr);
        engine.Copy(a.spawn);
    });
    Take();
    engine.RunFrame();
    // Only the copy made between the frames has run; the one A made during this pass is not in it
    // yet.
    EXPECT_THAT(TakeOnly("frame"), ElementsAre("A.frame", "B.frame", "P.frame", "Q.frame"));
    engine.RunFrame();
    EXPECT_THAT(TakeOnly("frame"),
                ElementsAre("A.frame", "B.frame", "P.frame", "Q.frame", "P.frame", "Q.frame"));
    // Both copies have the same names and the lines cannot tell them apart, so the path picks the
    // one made under A.
    EXPECT_EQ(engine.Find("/A/P")->Get<Probe>()->Label(), "P");
}

TEST_F(HandlerListsTest, EachPassReachesTheTypesThatImplementIt) {
    LoadJson(R"({"objects": [
      {"name": "N", "components": [{"type": "TestNoPasses"}]},
      {"name": "F", "components": [{"type": "TestFrameOnly"}, {"type": "TestNoPasses"}]},
      {"name": "L", "components": [{"type": "TestLateOnly"}]},
      {"name": "P", "components": [{"type": "TestPhysicsOnly"}]},
      {"name": "I", "components": [{"type": "TestInheritsFrame"}]},
      {"name": "Probe", "components": [{"type": "TestProbe"}]}]})");
    engine.RunFrame();  // the first frames
    const std::vector<std::string> expected = {"P.physics",   "Probe.physics", "F.frame",   "I.frame",
                                               "Probe.frame", "L.late",        "Probe.late"};
    EXPECT_THAT(PassesOfAFrame(), ElementsAreArray(expected));
    // A second frame gives the same lines, so running a pass does not use up or reorder its list.
    EXPECT_THAT(PassesOfAFrame(), ElementsAreArray(expected));
    // Off and on again, each still takes the passes it implements, in its place.
    for (const char* name : {"N", "F", "L", "P", "I", "Probe"}) Obj(std::string("/") + name).SetActive(false);
    EXPECT_THAT(PassesOfAFrame(), IsEmpty());
    // Switched on in the reverse order on purpose: the list must follow the scene and not the
    // order in which the components came back.
    for (const char* name : {"Probe", "I", "P", "L", "F", "N"}) Obj(std::string("/") + name).SetActive(true);
    EXPECT_THAT(PassesOfAFrame(), ElementsAreArray(expected));
}

// What game code may throw, and the line that tells of it.
struct Thrown {
    const char* what;
    std::function<void()> raise;
    // The end of the error line, after the place it came from.
    const char* message;
};

const std::vector<Thrown>& Throws() {
    // For exceptions derived from std::exception the line carries their own text. The int and the
    // string literal share one fixed text, so "oops" itself does not show up in the log.
    static const std::vector<Thrown> throws = {
        {"a game error", [] { throw platform::GameError("the stop has no zone"); }, "the stop has no zone"},
        {"another exception", [] { throw std::out_of_range("no seat 9"); }, "no seat 9"},
        {"an int", [] { throw 42; }, "threw a value that is not an exception"},
        {"a string literal", [] { throw "oops"; }, "threw a value that is not an exception"},
    };
    return throws;
}

// Takes raise by value so that the copy lives in the coroutine's frame and is still there after
// the wait, when the caller's function may be gone.
platform::Routine RaiseAfterAFrame(std::function<void()> raise) {
    // Puts the throw into a later resumption by the scheduler instead of the first step, which
    // runs inside StartRoutine.
    co_await platform::NextFrame();
    raise();
}

// Crosses four places with the four values of Throws(), 16 runs. Each expects one error line made
// of the place's beginning and the value's message, then a scene load that does not wait for a
// frame.
TEST_F(HandlerListsTest, AnythingGameCodeThrowsIsOneLineAndALaterLoadStillHappensAtOnce) {
    struct Where {
        const char* what;
        const char* line;  // the start of the error line
        std::function<void(HandlerListsTest&, const std::function<void()>&)> run;
    };
    const Where places[] = {
        {"a per-frame handler", "error: TestProbe on /A, per-frame handler: ",
         [](HandlerListsTest& t, const std::function<void()>& raise) {
             // Copies raise into the handler, as the probe keeps the handler beyond this call.
             t.ProbeAt("/A").When(Handler::Frame, [raise](Probe&) { raise(); });
             t.engine.RunFrame();
         }},
        {"an enabled handler between frames", "error: TestProbe on /A, enabled handler: ",
         [](HandlerListsTest& t, const std::function<void()>& raise) {
             t.ProbeAt("/A").When(Handler::Enabled, [raise](Probe&) { raise(); });
             t.ProbeAt("/A").SetEnabled(false);
             // The component is on already, so it has to go off first: only a real change calls
             // the enabled handler. No frame is running here.
             t.ProbeAt("/A").SetEnabled(true);
         }},
        {"a timed routine", "error: TestProbe on /A, timed routine: ",
         [](HandlerListsTest& t, const std::function<void()>& raise) {
             t.ProbeAt("/A").StartRoutine(RaiseAfterAFrame(raise));
             // Started between frames, the routine resumes and throws in the first of these. The
             // second would show a repeated error.
             t.engine.RunFrames(2);
         }},
        {"a call guarded by the caller", "error: the game, scenario call: ",
         [](HandlerListsTest& t, const std::function<void()>& raise) {
             // There is no component to blame, so the line begins with "the game", followed by the
             // words given here.
             t.engine.Guard(nullptr, "scenario call", raise);
         }},
    };
    AddScene("Other", R"({"objects": [{"name": "X"}]})");
    for (const Where& where : places) {
        for (const Thrown& thrown : Throws()) {
            SCOPED_TRACE(::testing::Message() << thrown.what << " from " << where.what);
            LoadJson(R"({"objects": [
              {"name": "A", "components": [{"type": "TestProbe"}]},
              {"name": "B", "components": [{"type": "TestProbe"}]}]})");
            engine.RunFrame();
            // Errors() must hold only what this run causes.
            engine.log().Clear();
            where.run(*this, thrown.raise);
            EXPECT_THAT(Errors(), ElementsAre(std::string(where.line) + thrown.message));
            // Nothing is left counting as running game code: a load asked for between frames
            // takes effect at once.
            const long long loads = engine.sceneLoads();
            ASSERT_TRUE(engine.LoadScene("Other"));
            EXPECT_EQ(engine.sceneLoads(), loads + 1);
            EXPECT_EQ(engine.activeSceneName(), "Other");
        }
    }
}

}  // namespace
}  // namespace enginetest
