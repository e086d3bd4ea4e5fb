// The built-in tracks: the activation track, and the signals that call operations by name.

#include "timeline_fixture.h"
#include "ui/widgets.h"

namespace timelinetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The camera, a child of the cutscene, is active from 0.5 s to 1.5 s.
const std::string kCameraTrack =
    R"("tracks": [{"type": "ActivationTrack", "object": "/Cutscene/Camera", "clips": [{"start": 0.5, "duration": 1}]}])";

// The camera's own flag is read after each frame, so entry i is its state at i * 0.25 s. The clip
// includes its start and leaves out its end: at 0.5 s the camera is on, at 1.5 s it is off. The
// duration of 2 s runs on past the clip, so the frames after it are checked too.
TEST_F(TimelineTest, TheActivationTrackKeepsItsObjectActiveExactlyDuringItsClips) {
    LoadTimeline(kCameraTrack + R"(, "duration": 2)");
    std::vector<bool> active;
    for (int frame = 0; frame < 9; ++frame) {
        engine.RunFrame();
        active.push_back(Obj("/Cutscene/Camera").activeSelf());
    }
    // 0, 0.25 | 0.5 .. 1.25 | 1.5 .. 2 (the end)
    EXPECT_THAT(active, ElementsAre(false, false, true, true, true, true, false, false, false));
    // The ninth frame is at 2 s, the end, and stops the timeline.
    EXPECT_FALSE(Player().playing());
}

TEST_F(TimelineTest, TheActivationTrackPutsBackWhatOtherCodeChangedDuringAClip) {
    LoadTimeline(kCameraTrack);
    engine.RunFrames(3);
    Obj("/Cutscene/Camera").SetActive(false);
    // The three frames before ended at 0.5 s, and this one is at 0.75 s, where no clip starts or
    // ends. The camera can come back on only because the track sets the state at each evaluation
    // and not just at a clip's edges.
    engine.RunFrame();
    EXPECT_TRUE(Obj("/Cutscene/Camera").activeSelf());
}

// Clip and timeline both end at 1 s, so the outcome hangs on whether that instant belongs to the
// clip: it does not when the timeline ends there, and it does when the end is held. Stopping early
// writes nothing to the object, so the last state set by the track stays.
TEST_F(TimelineTest, AfterTheTimelineTheActivatedObjectIsAsTheLastClipLeftIt) {
    struct Case {
        const char* name;
        const char* fields;
        bool stopEarly;
        bool activeAfter;
    };
    const std::vector<Case> cases = {
        // A clip that reaches the end: off when the timeline ends, on while it is held there.
        {"ends",
         R"("tracks": [{"type": "ActivationTrack", "object": "/Cutscene/Camera", "clips": [{"start": 0, "duration": 1}]}])",
         false, false},
        {"held",
         R"("atEnd": "hold", "tracks": [{"type": "ActivationTrack", "object": "/Cutscene/Camera", "clips": [{"start": 0, "duration": 1}]}])",
         false, true},
        // Stopped inside the clip: left as it was.
        {"stopped",
         R"("tracks": [{"type": "ActivationTrack", "object": "/Cutscene/Camera", "clips": [{"start": 0, "duration": 1}]}])",
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadTimeline(c.fields);
        // Now at 0.25 s, inside the clip in each case.
        engine.RunFrames(2);
        ASSERT_TRUE(Obj("/Cutscene/Camera").activeSelf());
        if (c.stopEarly) Obj("/Cutscene").SetActive(false);
        // Enough to pass the end: the fifth frame overall is the one at 1 s.
        engine.RunFrames(6);
        // This is the camera's own flag, whatever its parent's state: in the stopped case the
        // parent is inactive and the flag is still true.
        EXPECT_EQ(Obj("/Cutscene/Camera").activeSelf(), c.activeAfter);
    }
}

TEST_F(TimelineTest, AnActivationTrackBoundToItsOwnTimelineStopsItCleanly) {
    // The order of the tracks matters. At 0.5 s the first track's clip is over, so it deactivates
    // /Cutscene and thereby stops the timeline in the middle of its own evaluation; the probe
    // track behind it would otherwise add a third time, 0.5.
    LoadTimeline(R"("duration": 2, "tracks": [
        {"type": "ActivationTrack", "object": "/Cutscene", "clips": [{"start": 0, "duration": 0.5}]},
        {"type": "WeightProbe", "clips": []}])");
    engine.RunFrames(4);
    EXPECT_FALSE(Obj("/Cutscene").activeSelf());
    EXPECT_FALSE(Player().playing());
    EXPECT_THAT(TakeTimes(), ElementsAre(0, 0.25))
        << "the track after it is not evaluated once the timeline stopped";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TimelineTest, SignalsCallTheirOperationOnceWhenThePlayheadReachesThem) {
    // One signal each in the middle, at the start and at the end, listed out of time order.
    LoadTimeline(R"("duration": 1, "atEnd": "hold", "signals": [)" +
                 SignalJson(0.5, "/Target", "TestProbe", "Ping") + "," +
                 SignalJson(0, "/Other", "TestProbe", "Ping") + "," +
                 SignalJson(1, "/Target", "SoundSource", "Play") + "]");
    EXPECT_EQ(ProbeAt("/Other").pings, 0) << "nothing before the first frame";
    engine.RunFrame();
    EXPECT_EQ(ProbeAt("/Other").pings, 1) << "a signal at 0 on the first frame";
    // At 0.25 s, short of the signal at 0.5 s.
    engine.RunFrame();
    EXPECT_EQ(ProbeAt("/Target").pings, 0);
    engine.RunFrame();
    EXPECT_EQ(ProbeAt("/Target").pings, 1) << "at 0.5 s exactly";
    // At 0.75 s and then at 1 s, the end.
    engine.RunFrames(2);
    EXPECT_EQ(Obj("/Target").Require<platform::SoundSource>().plays(), 1) << "a signal at the end";
    // Five more evaluations at 1 s. A signal is spent once the playhead has reached it, even while
    // the playhead stays on its time.
    engine.RunFrames(5);
    EXPECT_EQ(ProbeAt("/Other").pings, 1);
    EXPECT_EQ(ProbeAt("/Target").pings, 1);
    EXPECT_EQ(Obj("/Target").Require<platform::SoundSource>().plays(), 1) << "once, although the end is held";
}

TEST_F(TimelineTest, AFrameThatJumpsPastTheEndCallsEverySignalOnceInTimeOrder) {
    // Listed as 2, 0.5 and 1.5 s, so calling them in listed order would put T.ping before O.ping.
    LoadTimeline(R"("duration": 2, "signals": [)" + SignalJson(2, "/Target", "TestProbe", "Ping") + "," +
                 SignalJson(0.5, "/Other", "TestProbe", "Ping") + "," +
                 SignalJson(1.5, "/Target", "Animator", "Play", R"(["Wave"])") + "]");
    engine.RunFrame();
    Take();
    engine.SetFrameDuration(7);
    // The first of these frames jumps from 0 past 2 s and calls all three signals; the second
    // shows that nothing is called again.
    engine.RunFrames(2);
    EXPECT_THAT(TakeOnly("ping"), ElementsAre("O.ping", "T.ping"));
    EXPECT_EQ(Obj("/Target").Require<platform::Animator>().state, "Wave");
    EXPECT_EQ(ProbeAt("/Target").pings, 1);
    EXPECT_FALSE(Player().playing());
}

TEST_F(TimelineTest, SignalsFireAgainWhenTheTimelinePlaysAgain) {
    LoadTimeline(R"("duration": 1, "signals": [)" + SignalJson(0, "/Target", "TestProbe", "Ping") + "]");
    // The fifth frame reaches 1 s and ends the first play, which made its one ping at 0 s.
    engine.RunFrames(6);
    // No frame runs between off and on: the activation itself begins a new play, in which the
    // signal at 0 s is due again.
    Obj("/Cutscene").SetActive(false);
    Obj("/Cutscene").SetActive(true);
    engine.RunFrame();
    EXPECT_EQ(ProbeAt("/Target").pings, 2);
}

TEST_F(TimelineTest, ASkippedTimelineCallsNoLaterSignal) {
    LoadTimeline(R"("signals": [)" + SignalJson(1, "/Target", "TestProbe", "Ping") + "]");
    engine.RunFrames(3);
    // Left at 0.5 s. The signal at 1 s would have come due within the next 2 s, but leaving a
    // timeline early does not catch up on the signals it had ahead.
    Obj("/Cutscene").SetActive(false);
    engine.RunFor(2);
    EXPECT_EQ(ProbeAt("/Target").pings, 0);
}

TEST_F(TimelineTest, ASignalThatStopsItsTimelineCallsNoFurtherSignal) {
    // Both signals are at 0.5 s, with the Stop listed first. The frame that reaches them has to
    // notice the stop between the two calls, or the ping would still be made.
    LoadTimeline(R"("duration": 3, "signals": [)" + SignalJson(0.5, "/Cutscene", "TimelinePlayer", "Stop") +
                 "," + SignalJson(0.5, "/Target", "TestProbe", "Ping") + "]");
    engine.RunFrames(4);
    EXPECT_FALSE(Player().playing());
    EXPECT_EQ(ProbeAt("/Target").pings, 0);
}

TEST_F(TimelineTest, AFailingSignalIsLoggedAndTheNextOneStillRuns) {
    // Animator.Play takes a name: the number reaches it and fails when the signal runs.
    LoadTimeline(R"("signals": [)" + SignalJson(0, "/Target", "Animator", "Play", "[5]") + "," +
                 SignalJson(0, "/Target", "TestProbe", "Ping") + "]");
    engine.RunFrame();
    // Exactly one line, and the index below depends on there being one.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0],
                HasSubstr("TimelinePlayer on /Cutscene, timeline signal Animator.Play: expected a string"));
    EXPECT_EQ(ProbeAt("/Target").pings, 1);
}

TEST_F(TimelineTest, ASignalPressesAButtonOnAnotherObject) {
    // A chain of calls by name: the timeline's signal presses /Panel/Next, whose onClick plays
    // Open on the Animator of /Panel. The timeline starts inactive, so its one second counts from
    // the activation and not from the load.
    AddScene("Panel", R"({"objects": [
        {"name": "EndCutscene", "active": false, "components": [{"type": "TimelinePlayer", "duration": 1,
            "signals": [{"time": 1, "call": {"object": "/Panel/Next", "component": "Button", "operation": "Press"}}]}]},
        {"name": "Panel", "children": [{"name": "Next", "components": [{"type": "Button", "onClick": [
            {"object": "/Panel", "component": "Animator", "operation": "Play", "args": ["Open"]}]}]}],
         "components": [{"type": "Animator", "state": "Closed"}]}
    ]})");
    ASSERT_TRUE(engine.LoadScene("Panel"));
    engine.RunFrames(2);
    Obj("/EndCutscene").SetActive(true);
    // Up to 0.75 s, short of the signal at 1 s.
    engine.RunFrames(4);
    EXPECT_EQ(Obj("/Panel").Require<platform::Animator>().state, "Closed");
    // At 1 s, which is both the signal's time and the end: the signal is called although the
    // timeline ends in this frame.
    engine.RunFrame();
    EXPECT_EQ(Obj("/Panel").Require<platform::Animator>().state, "Open");
}

// A play that comes back to a start under way would start again for ever within the frame: it is
// refused with one line and the turn goes on. A restart from a later turn is a new start.
TEST_F(TimelineTest, APlayThatComesBackToItsOwnStartIsRefusedWithOneLine) {
    // A probe track without clips makes each turn visible as one sample.
    const std::string probe = R"("tracks": [{"type": "WeightProbe", "clips": []}])";
    const auto timeline = [&](const std::string& name, const std::string& signals) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "TimelinePlayer", "duration": 0.5, )" +
               probe + R"(, "signals": [)" + signals + "]}]}";
    };
    // Placed after the play at the same time in the first two cases, so its ping shows that the
    // turn went on past the refused play.
    const std::string ping = SignalJson(0, "/Target", "TestProbe", "Ping");
    const std::string target = R"({"name": "Target", "components": [{"type": "TestProbe"}]})";
    struct Case {
        const char* what;
        std::string objects;
        std::vector<std::string> errors;  // substrings, one per line
        std::vector<std::string> turns;   // the first two frames' turns, as owner@time
        int pings;                        // of the signal after the play, in the same turn
    };
    // In the first two cases the play arrives while its target is still in its turn at 0 s and is
    // refused: Loop asks for itself, and First plays Second, whose signal asks for First again. In
    // the third, that start is over by 0.25 s, so the play is accepted and Again has a new turn at
    // 0 s within the same frame. That makes three turns in two frames, and a second ping.
    const std::vector<Case> cases = {
        {"a signal at 0 s plays its own timeline",
         timeline("Loop", SignalJson(0, "/Loop", "TimelinePlayer", "Play") + "," + ping),
         {"TimelinePlayer on /Loop, timeline signal TimelinePlayer.Play: TimelinePlayer on /Loop is "
          "already being played"},
         {"/Loop@0", "/Loop@0.25"},
         1},
        {"two timelines play each other at 0 s",
         timeline("First", SignalJson(0, "/Second", "TimelinePlayer", "Play") + "," + ping) + "," +
             timeline("Second", SignalJson(0, "/First", "TimelinePlayer", "Play")),
         {"TimelinePlayer on /Second, timeline signal TimelinePlayer.Play: TimelinePlayer on /First is "
          "already being played"},
         {"/First@0", "/Second@0", "/First@0.25", "/Second@0.25"},
         1},
        {"a signal at 0.25 s plays it again from 0 s",
         timeline("Again", SignalJson(0.25, "/Again", "TimelinePlayer", "Play") + "," + ping),
         {},
         {"/Again@0", "/Again@0.25", "/Again@0"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Samples().clear();
        // Errors are counted per case, so lines logged by the case before have to go first.
        engine.log().Clear();
        LoadJson(R"({"objects": [)" + c.objects + "," + target + "]}", c.what);
        engine.RunFrames(2);
        const std::vector<std::string> errors = Errors();
        // The loop below indexes both lists with the same i, so their sizes must agree.
        ASSERT_EQ(errors.size(), c.errors.size());
        for (std::size_t i = 0; i < errors.size(); ++i) EXPECT_THAT(errors[i], HasSubstr(c.errors[i]));
        std::vector<std::string> turns;
        for (const Sample& s : Samples()) turns.push_back(s.owner + "@" + platform::FormatNumber(s.time));
        // Compared whole, so a start that repeated within a frame would show as an extra turn at
        // 0.
        EXPECT_EQ(turns, c.turns);
        EXPECT_EQ(ProbeAt("/Target").pings, c.pings);
    }
}

}  // namespace
}  // namespace timelinetest
