// The order of one frame and its clock: physics steps, handlers, timed routines and delayed calls.
// Every routine here holds a Tracked local, so each ending path shows that its frame was freed.

#include "engine/scheduler.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Journals the engine's own steps of the frame around the handlers.
class StepService : public platform::EngineService {
public:
    // Journalled once for each physics step, even with no components in the scene, which lets a
    // test count steps by the word "simulate".
    void Simulate(double) override { Journal().push_back("physics.simulate"); }
    void Advance(double) override { Journal().push_back("tweens.advance"); }
};

// The word is taken by value because it is used after the wait and must live in the coroutine's
// frame. The probe is only referred to, which relies on the routine being ended when its object
// leaves the scene.
platform::Routine NoteAfter(Probe& p, double seconds, std::string word = "resumed") {
    Tracked alive;
    p.Note("began");
    co_await platform::Wait(seconds);
    p.Note(word);
}

// Writes into the caller's vector on every resumption, so the vector must outlive the routine.
platform::Routine NoteNextFrames(int frames, std::vector<long long>& resumedIn) {
    Tracked alive;
    for (int i = 0; i < frames; ++i) {
        co_await platform::NextFrame();
        resumedIn.push_back(platform::CurrentEngine().frameCount());
    }
}

platform::Routine FrameOfResume(double seconds, long long& began, long long& resumed) {
    Tracked alive;
    // Runs in the routine's first step, which StartRoutine takes at once, so this is the frame of
    // the start.
    began = platform::CurrentEngine().frameCount();
    co_await platform::Wait(seconds);
    resumed = platform::CurrentEngine().frameCount();
}

// Throws at once when seconds is negative, otherwise after the wait.
platform::Routine Fail(double seconds) {
    // Built before either throw, so the count shows that the frame is freed on both failing paths.
    Tracked alive;
    if (seconds < 0) throw platform::GameError("broke at once");
    co_await platform::Wait(seconds);
    throw platform::GameError("broke after waiting");
}

// Waits, then starts a routine that waits zero seconds.
platform::Routine StartAfter(Probe& p, double seconds) {
    co_await platform::Wait(seconds);
    // Runs when the routine is resumed in step 4, so the inner routine starts and waits within
    // that same step.
    p.StartRoutine(NoteAfter(p, 0, "nested resumed"));
}

// Has no way out of its loop. Only the engine can end it, and alive is then released with the
// frame.
platform::Routine WaitZeroForever() {
    Tracked alive;
    for (;;) co_await platform::Wait(0);
}

constexpr const char* kTwoProbes = R"({"objects": [
  {"name": "A", "components": [{"type": "TestProbe"}]},
  {"name": "B", "components": [{"type": "TestProbe"}]}]})";

class FrameOrderTest : public EngineTest {};

TEST_F(FrameOrderTest, OneFrameRunsItsStepsInOrder) {
    // Adds lines for the engine's own work, so the list shows where it falls between the handlers.
    engine.AddService(std::make_unique<StepService>());
    engine.SetFrameDuration(1.0 / 25.0);  // two physics steps a frame
    LoadJson(kTwoProbes);
    // Puts the first frames behind, after which the probes take physics steps.
    engine.RunFrame();
    ProbeAt("/A").When(Handler::Frame, [](Probe& p) {
        p.StartRoutine(NoteAfter(p, 0));
        p.CallLater("Ping", 0);
    });
    Take();
    engine.RunFrame();
    // The routine's first step runs inside StartRoutine, so "A.began" comes before B's per-frame
    // handler. Its wait of zero seconds ends in step 4 of the same frame, ahead of the delayed
    // call.
    EXPECT_THAT(Take(), ElementsAre("A.physics", "B.physics", "physics.simulate",  // step 2, first step
                                    "A.physics", "B.physics", "physics.simulate",  // second step
                                    "A.frame", "A.began", "B.frame",  // step 3, routine's first step
                                    "A.resumed", "A.ping",            // step 4
                                    "tweens.advance",                 // step 5
                                    "A.late", "B.late"));             // step 6
    EXPECT_EQ(Tracked::alive(), 0);
}

TEST_F(FrameOrderTest, PhysicsStepsFollowTheAccumulatedScaledTime) {
    struct Case {
        double fps, timeScale;
        // Steps of 0.02 s taken from the time saved up, with the rest carried over. At 60 fps the
        // first frame saves 0.0167 and gives none; the second reaches 0.0333, gives one and keeps
        // 0.0133. The sixth comes to 0.02 and leaves nothing, so the seventh starts again with
        // none.
        std::vector<int> stepsPerFrame;
    };
    // The time scale stretches the frame before steps are counted: 60 fps at scale 2 gives the row
    // of 30 fps, and 50 fps at 0.5 that of 100 fps.
    const Case cases[] = {
        {60, 1, {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
        {30, 1, {1, 2, 2, 1, 2, 2}},
        {50, 1, {1, 1, 1, 1}},
        {100, 1, {0, 1, 0, 1}},
        {60, 2, {1, 2, 2, 1, 2, 2}},
        {50, 0.5, {0, 1, 0, 1}},
        {60, 0, {0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.fps << " fps, time scale " << k.timeScale);
        // A new engine for each case, because the unused time of the last one would shift the
        // counts.
        platform::Engine e(PrepareTypes());
        e.AddService(std::make_unique<StepService>());
        e.SetFrameDuration(1.0 / k.fps);
        e.SetTimeScale(k.timeScale);
        std::vector<int> steps;
        for (std::size_t i = 0; i < k.stepsPerFrame.size(); ++i) {
            e.RunFrame();
            // The journal is emptied after every frame, so the number is that frame's steps alone.
            steps.push_back(static_cast<int>(TakeOnly("simulate").size()));
        }
        EXPECT_EQ(steps, k.stepsPerFrame);
    }
}

TEST_F(FrameOrderTest, FiftyPhysicsStepHandlersInASecondOfGameTime) {
    LoadJson(R"({"objects": [{"name": "A", "components": [{"type": "TestProbe"}]}]})");
    engine.RunFrame();  // the first frame, after which physics-step handlers run
    Take();
    for (double fps : {60.0, 30.0, 50.0, 144.0}) {
        SCOPED_TRACE(fps);
        engine.SetFrameDuration(1.0 / fps);
        engine.RunFor(1.0);
        // The engine goes on from one rate to the next with its unused time, so a second may hold
        // one step more or less than 50.
        EXPECT_NEAR(static_cast<double>(TakeOnly("physics").size()), 50.0, 1.0);
    }
}

TEST_F(FrameOrderTest, TimeAdvancesByTheScaledFrame) {
    engine.SetFrameDuration(0.02);
    engine.SetTimeScale(0.5);
    engine.RunFrames(10);
    // Ten frames of 0.02 s at half speed make 0.1 s. The sum of ten roundings is compared with a
    // small tolerance.
    EXPECT_NEAR(engine.time(), 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(engine.deltaTime(), 0.01);
    EXPECT_EQ(engine.frameCount(), 10);
    engine.SetTimeScale(-1);  // read as a stopped clock
    EXPECT_EQ(engine.timeScale(), 0);
    engine.RunFor(5);  // a stopped clock still runs one frame, and does not hang
    // Game time does not move at scale zero, so waiting for five seconds to pass would not end.
    // The count goes from 10 to 11.
    EXPECT_EQ(engine.frameCount(), 11);
    EXPECT_NEAR(engine.time(), 0.1, 1e-12);
}

class RoutinesTest : public EngineTest {
public:
    void SetUp() override {
        // A sits under P so that tests can switch off or move it through its parent, while B stays
        // apart and shows that others are not touched.
        LoadJson(R"({"objects": [
          {"name": "P", "children": [{"name": "A", "components": [{"type": "TestProbe"}]}]},
          {"name": "B", "components": [{"type": "TestProbe"}]}]})");
        AddScene("Elsewhere", R"({"objects": [{"name": "X"}]})");
        // This is frame 1, so the first frame a test runs is frame 2. The frame numbers expected
        // below build on that.
        engine.RunFrame();
        Take();
    }
    // Looked up by path on every call, so it finds the current probe after a reload. It works only
    // while A is under P.
    Probe& a() { return ProbeAt("/P/A"); }
    Probe& b() { return ProbeAt("/B"); }
};

TEST_F(RoutinesTest, TheFirstStepRunsAtOnce) {
    a().StartRoutine(NoteAfter(a(), 1));
    // No frame has run since the start, so the line can only come from StartRoutine itself.
    EXPECT_THAT(Take(), ElementsAre("A.began"));
    EXPECT_EQ(engine.scheduler().waitingRoutines(), 1u);
    EXPECT_EQ(Tracked::alive(), 1);
    engine.RunFor(1);
    EXPECT_THAT(TakeOnly("resumed"), ElementsAre("A.resumed"));
    EXPECT_EQ(engine.scheduler().waitingRoutines(), 0u);
    EXPECT_EQ(Tracked::alive(), 0);
}

TEST_F(RoutinesTest, AWaitEndsInTheFirstFrameWithEnoughTimeBehindIt) {
    struct Case {
        double fps, seconds;
        // The wait divided by the frame length, rounded up: 0.11 s at 60 fps is 6.6 frames and
        // gives 7, and 0.01 s gives 1. When it comes out even, as with 0.1 s and 6, rounding
        // errors must not add a frame.
        long long frames;  // from the frame it began in to the frame it resumes in
    };
    const Case cases[] = {
        {60, 0.1, 6}, {60, 1.0 / 60, 1}, {60, 0.01, 1}, {60, 0.11, 7}, {60, 0.5, 30},
        {30, 0.1, 3}, {50, 0.1, 5},      {25, 2, 50},   {60, 2, 120},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "Wait(" << k.seconds << ") at " << k.fps << " fps");
        engine.SetFrameDuration(1.0 / k.fps);
        // A routine that does not resume leaves -1 and so a difference that matches no case.
        long long began = -1, resumed = -1;
        // Started by a per-frame handler, as game code does.
        b().When(Handler::Frame, [&](Probe& p) {
            p.StartRoutine(FrameOfResume(k.seconds, began, resumed));
            // Cleared so that one routine is started and not one in each frame.
            p.When(Handler::Frame, nullptr);
        });
        // Runs past the expected frame, 14 frames for a wait of 6, so that a late resumption is
        // measured as a wrong number.
        engine.RunFrames(k.frames * 2 + 2);
        EXPECT_EQ(resumed - began, k.frames);
    }
    EXPECT_EQ(Tracked::alive(), 0);
}

TEST_F(RoutinesTest, AWaitStartedBetweenFramesCountsFromThen) {
    long long began = -1, resumed = -1;
    // Begins after frame 1 and resumes in frame 7. Waiting from between frames costs the same six
    // frames as waiting from a handler.
    a().StartRoutine(FrameOfResume(0.1, began, resumed));
    engine.RunFrames(5);
    EXPECT_EQ(resumed, -1);
    engine.RunFrame();
    EXPECT_EQ(resumed - began, 6);
}

TEST_F(RoutinesTest, ZeroWaitsResumeInTheSameStepFour) {
    // One started in step 4 by a resumed routine also resumes in that step.
    a().When(Handler::Frame, [](Probe& p) {
        p.StartRoutine(NoteAfter(p, 0));
        p.When(Handler::Frame, nullptr);
    });
    b().When(Handler::LateFrame, [](Probe& p) { p.Note("step 6"); });
    // A positive wait shorter than a frame ends in the next frame's step 4, which is where the
    // inner routine has to start.
    a().StartRoutine(StartAfter(a(), 0.001));
    engine.RunFrame();
    // The second "A.began" is the inner routine's first step. It joins the end of the round, so
    // the routine started in step 3 resumes before it, and all of this is over before the late
    // handlers.
    EXPECT_THAT(TakeExcept("physics"), ElementsAre("A.frame", "A.began", "B.frame",             // step 3
                                                   "A.began", "A.resumed", "A.nested resumed",  // step 4
                                                   "A.late", "B.late", "B.step 6"));
}

TEST_F(RoutinesTest, ARoutineThatNeverWaitsIsEndedWithOneLine) {
    a().StartRoutine(WaitZeroForever());
    // Each zero wait would resume in the same step, so without a limit this frame would not end.
    // The engine stops the routine and frees it.
    engine.RunFrame();
    EXPECT_THAT(Errors(),
                ElementsAre("error: TestProbe on /P/A, timed routine: it waited zero seconds too often "
                            "in one frame"));
    EXPECT_EQ(Tracked::alive(), 0);
    EXPECT_EQ(engine.scheduler().waitingRoutines(), 0u);
}

TEST_F(RoutinesTest, NextFrameResumesInTheFollowingFramesStepFour) {
    std::vector<long long> resumedIn;
    a().When(Handler::Frame, [&](Probe& p) {
        // Started in step 3 of frame 2, it does not resume in that frame's step 4, as a wait of
        // zero seconds would.
        p.StartRoutine(NoteNextFrames(2, resumedIn));
        p.When(Handler::Frame, nullptr);
    });
    engine.RunFrame();       // frame 2 starts it
    engine.SetTimeScale(0);  // it counts frames, not time
    engine.RunFrames(3);
    // Resumed in frames 3 and 4 with the clock stopped. The third frame adds nothing, as the
    // routine has finished.
    EXPECT_THAT(resumedIn, ElementsAre(3, 4));
    EXPECT_EQ(Tracked::alive(), 0);
    // Started between frames 5 and 6.
    resumedIn.clear();
    a().StartRoutine(NoteNextFrames(1, resumedIn));
    engine.RunFrame();
    // Started between frames, it resumes in the very next one.
    EXPECT_THAT(resumedIn, ElementsAre(6));
}

TEST_F(RoutinesTest, ARoutineEndsWhenItsObjectStopsBeingLiveAndStaysEnded) {
    struct Case {
        const char* what;
        std::function<void(RoutinesTest&)> act;
        // In most cases only A's routine is ended and B's goes on. Unloading the scene ends both,
        // so that row gives an empty list.
        std::vector<std::string> resumed = {"B.resumed"};
    };
    const Case cases[] = {
        {"deactivated", [](RoutinesTest& t) { t.Obj("/P/A").SetActive(false); }},
        {"parent deactivated", [](RoutinesTest& t) { t.Obj("/P").SetActive(false); }},
        {"off and on again",
         [](RoutinesTest& t) {
             // P is live again before any frame runs. The routine must still be gone, so it is
             // ended at the change and not by a check when its wait is over.
             t.Obj("/P").SetActive(false);
             t.Obj("/P").SetActive(true);
         }},
        {"moved under an inactive parent and back",
         [](RoutinesTest& t) {
             platform::SceneObject& off = t.engine.CreateObject("Off");
             off.SetActive(false);
             t.Obj("/P/A").SetParent(&off);
             // After the first move A is found under Off, and b()'s object has not been part of
             // either move.
             t.Obj("/Off/A").SetParent(&t.Obj("/P"));
         }},
        {"destroyed", [](RoutinesTest& t) { t.Obj("/P").Destroy(); }},
        {"scene unloaded", [](RoutinesTest& t) { ASSERT_TRUE(t.engine.LoadScene("Elsewhere")); }, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Loads the scene afresh, since the case before left it changed or replaced by another.
        ASSERT_TRUE(engine.LoadScene("Test"));
        a().StartRoutine(NoteAfter(a(), 0.05));
        b().StartRoutine(NoteAfter(b(), 0.05));
        k.act(*this);
        // The wait of 0.05 s is over in three frames; six leave room for a routine that wrongly
        // lives on to show itself.
        engine.RunFrames(6);
        EXPECT_EQ(TakeOnly("resumed"), k.resumed);
        EXPECT_EQ(Tracked::alive(), 0);
        EXPECT_EQ(engine.scheduler().waitingRoutines(), 0u);
    }
}

TEST_F(RoutinesTest, DisablingTheComponentDoesNotEndItsRoutines) {
    // The counterpart of the cases above: routines depend on the object being live and not on the
    // component's enabled flag.
    a().StartRoutine(NoteAfter(a(), 0.05));
    a().SetEnabled(false);
    engine.RunFrames(3);
    EXPECT_THAT(TakeOnly("resumed"), ElementsAre("A.resumed"));
}

TEST_F(RoutinesTest, ARoutineStartedOnANonLiveObjectDoesNothing) {
    Obj("/P").SetActive(false);
    Take();
    a().StartRoutine(NoteAfter(a(), 0));
    // Not even the first step ran, or "A.began" would be here.
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(Tracked::alive(), 0);
    EXPECT_EQ(engine.scheduler().waitingRoutines(), 0u);
    // The routine was dropped and not put off, so it does not start when the object becomes live.
    Obj("/P").SetActive(true);
    engine.RunFrames(2);
    EXPECT_THAT(TakeOnly("resumed"), IsEmpty());
}

TEST_F(RoutinesTest, AThrownGameErrorIsOneLineAndTheOthersGoOn) {
    // Throws in the first step, inside StartRoutine. The error is logged there and does not reach
    // this function, so the next lines still run.
    a().StartRoutine(Fail(-1));
    a().StartRoutine(Fail(0.05));
    // Is due in the sixth frame, after both failures, and must still resume.
    b().StartRoutine(NoteAfter(b(), 0.1));
    engine.RunFrames(6);
    EXPECT_THAT(Errors(), ElementsAre("error: TestProbe on /P/A, timed routine: broke at once",
                                      "error: TestProbe on /P/A, timed routine: broke after waiting"));
    EXPECT_THAT(TakeOnly("resumed"), ElementsAre("B.resumed"));
    EXPECT_EQ(Tracked::alive(), 0);
}

TEST_F(RoutinesTest, TheEngineFreesRoutinesStillWaitingWhenItCloses) {
    // Declared outside the block, as the routine holds a reference to it and must not outlive it.
    std::vector<long long> resumedIn;
    {
        platform::Engine closing(PrepareTypes());
        Probe& p = closing.CreateObject("Q").Add<Probe>();
        p.StartRoutine(NoteAfter(p, 10));
        p.StartRoutine(NoteNextFrames(5, resumedIn));
        // One frame is too short for either routine: one waits ten seconds, the other has four
        // frames to go. Both are still held when the engine closes.
        closing.RunFrame();
        EXPECT_EQ(Tracked::alive(), 2);
    }
    EXPECT_EQ(Tracked::alive(), 0);
}

TEST_F(RoutinesTest, TimeScaleZeroHoldsWaitsAndDelayedCalls) {
    a().StartRoutine(NoteAfter(a(), 0.05));
    a().CallLater("Ping", 0.05);
    engine.SetTimeScale(0);
    // Frames go by but no time does, so neither the wait nor the delayed call comes closer to its
    // end.
    engine.RunFrames(100);
    EXPECT_THAT(TakeOnly("resumed"), IsEmpty());
    EXPECT_EQ(a().pings, 0);
    EXPECT_THAT(TakeOnly("physics"), IsEmpty());
    engine.SetTimeScale(1);
    // At normal speed 0.05 s takes three frames. The stopped frames count for nothing, so two are
    // not enough.
    engine.RunFrames(2);
    EXPECT_THAT(TakeOnly("resumed"), IsEmpty());
    engine.RunFrame();
    // Both fall due in the same step 4, and the routine resumes before the delayed call runs.
    EXPECT_THAT(Take(), ElementsAre("A.physics", "B.physics", "A.frame", "B.frame", "A.resumed", "A.ping",
                                    "A.late", "B.late"));
}

class DelayedCallsTest : public RoutinesTest {};

TEST_F(DelayedCallsTest, ADelayedCallRunsWhenItsTimeHasPassed) {
    b().When(Handler::Frame, [](Probe& p) {
        p.CallLater("Ping", 0.1);
        p.When(Handler::Frame, nullptr);
    });
    // Frames 2 to 7. The call is made in frame 2 and 0.1 s is six frames, so it is due in frame 8.
    engine.RunFrames(6);
    EXPECT_EQ(b().pings, 0);
    engine.RunFrame();
    EXPECT_EQ(b().pings, 1);
    EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
}

// Delayed calls depend only on the object still being in the scene, unlike routines, which end as
// soon as it is not live.
TEST_F(DelayedCallsTest, ItRunsOnAnInactiveObjectButNotOnOneThatHasLeft) {
    struct Case {
        const char* what;
        std::function<void(DelayedCallsTest&)> act;
        int pings;
    };
    const Case cases[] = {
        {"object inactive", [](DelayedCallsTest& t) { t.Obj("/P").SetActive(false); }, 1},
        {"component disabled", [](DelayedCallsTest& t) { t.a().SetEnabled(false); }, 1},
        {"destroyed", [](DelayedCallsTest& t) { t.Obj("/P/A").Destroy(); }, 0},
        {"scene unloaded", [](DelayedCallsTest& t) { ASSERT_TRUE(t.engine.LoadScene("Elsewhere")); }, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(engine.LoadScene("Test"));
        // Keeps the probe, so that its count can be read after its object has left.
        std::shared_ptr<Probe> held = Obj("/P/A").GetShared<Probe>();
        held->CallLater("Ping", 0.05);
        k.act(*this);
        engine.RunFrames(4);
        EXPECT_EQ(held->pings, k.pings);
        // A call whose object has left is taken out of the queue, and the check after the loop
        // shows that this logs no error.
        EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
    }
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(DelayedCallsTest, AnUnknownOperationIsOneErrorLineAtOnce) {
    a().CallLater("Pong", 0.5);
    // The name has to match exactly; the space at the end is not trimmed.
    a().CallLater("Ping ", 0.5);
    EXPECT_THAT(
        Errors(),
        ElementsAre(
            "error: TestProbe on /P/A, delayed call: it has no operation \"Pong\" without arguments",
            "error: TestProbe on /P/A, delayed call: it has no operation \"Ping \" without arguments"));
    EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
    // Runs past the time both calls were set for. There are still two lines, so nothing was queued
    // to fail again.
    engine.RunFor(1);
    EXPECT_EQ(Errors().size(), 2u);
}

}  // namespace
}  // namespace enginetest
