// When a timeline plays: from time 0 on the first frame it is live, by scaled game time, in step 5
// of the frame, until its end, its object's deactivation or Stop.

#include "timeline_fixture.h"

namespace timelinetest {
namespace {

using ::testing::ElementsAre;

// Checks when a timeline runs by the times at which its probe mixer was evaluated: a test loads a
// timeline, steps frames of 0.25 s, changes something between them and compares the times.
// TakeTimes() also empties the record, so the next comparison starts afresh. A frame in which the
// timeline does not run leaves no entry, so a pause of that kind shows as a missing time and not
// as a repeated one. The shared track holds one clip from 0 to 2 s, which makes a timeline without
// its own duration two seconds long.
const std::string kProbeTrack = R"("tracks": [{"type": "WeightProbe", "object": "/Target", "clips": [)" +
                                ProbeClipJson("A", 0, 2) + "]}]";

TEST_F(TimelineTest, StartsAtTimeZeroOnTheFirstFrameOfALoadedScene) {
    LoadTimeline(kProbeTrack);
    EXPECT_TRUE(Player().playing());
    EXPECT_TRUE(Samples().empty()) << "nothing is evaluated between frames";
    // The first frame evaluates time 0 without adding its own length, so three frames end at 0.5 s
    // and not at 0.75 s.
    engine.RunFrames(3);
    EXPECT_THAT(TakeTimes(), ElementsAre(0, 0.25, 0.5));
    EXPECT_DOUBLE_EQ(Player().time(), 0.5);
}

TEST_F(TimelineTest, AnInactiveTimelineWaitsUntilItsObjectIsActivated) {
    LoadTimeline(kProbeTrack, false);
    engine.RunFrames(4);
    EXPECT_FALSE(Player().playing());
    EXPECT_TRUE(Samples().empty());
    Player().Play();
    EXPECT_FALSE(Player().playing()) << "Play does nothing while the object is not live";

    // Activation alone starts it, with no call to Play, and the four frames spent waiting do not
    // count.
    Obj("/Cutscene").SetActive(true);
    engine.RunFrames(2);
    EXPECT_THAT(TakeTimes(), ElementsAre(0, 0.25));
}

TEST_F(TimelineTest, IsEvaluatedAfterTheFrameHandlersAndBeforeTheLateOnes) {
    LoadTimeline(kProbeTrack, false);
    engine.RunFrame();
    // Activated by a per-frame handler: evaluated at time 0 later in the same frame.
    ProbeAt("/Other").When(enginetest::Handler::Frame, [this](enginetest::Probe&) {
        Obj("/Cutscene").SetActive(true);
        // Takes the handler away again, so that it activates the timeline in one frame only.
        ProbeAt("/Other").When(enginetest::Handler::Frame, nullptr);
    });
    // Drops what loading and the first frame logged, leaving the order within a single frame to
    // compare.
    Take();
    engine.RunFrame();
    EXPECT_THAT(TakeExcept("physics"), ElementsAre("T.frame", "O.frame", "timeline.mix", "T.late", "O.late"));
    EXPECT_THAT(TakeTimes(), ElementsAre(0));
}

TEST_F(TimelineTest, CountsScaledGameTimeAndHoldsAtTimeScaleZero) {
    LoadTimeline(kProbeTrack);
    engine.SetTimeScale(2);
    engine.RunFrames(2);
    engine.SetTimeScale(0);
    engine.RunFrames(3);
    engine.SetTimeScale(1);
    engine.RunFrame();
    // The first frame is at 0 whatever the scale, and the second adds 0.25 * 2 = 0.5. At scale 0
    // the three frames are still evaluated, each at 0.5, and scale 1 then adds 0.25.
    EXPECT_THAT(TakeTimes(), ElementsAre(0, 0.5, 0.5, 0.5, 0.5, 0.75));
}

TEST_F(TimelineTest, DeactivatingStopsAndReactivatingPlaysAgainFromZero) {
    LoadTimeline(kProbeTrack);
    engine.RunFrames(3);
    Obj("/Cutscene").SetActive(false);
    EXPECT_FALSE(Player().playing());
    EXPECT_DOUBLE_EQ(Player().time(), 0.5) << "a stopped timeline reads where it stopped";
    // These two frames must add no time: the list below still ends at 0.5.
    engine.RunFrames(2);
    EXPECT_THAT(TakeTimes(), ElementsAre(0, 0.25, 0.5));

    Obj("/Cutscene").SetActive(true);
    engine.RunFrames(2);
    EXPECT_THAT(TakeTimes(), ElementsAre(0, 0.25));
}

TEST_F(TimelineTest, DisablingThePlayerStopsItAndEnablingPlaysFromZero) {
    LoadTimeline(kProbeTrack);
    engine.RunFrames(2);
    Player().SetEnabled(false);
    engine.RunFrame();
    Player().SetEnabled(true);
    engine.RunFrame();
    // The frame run while disabled leaves no entry, so the second 0 follows straight after 0.25.
    EXPECT_THAT(TakeTimes(), ElementsAre(0, 0.25, 0));
}

TEST_F(TimelineTest, StopAndPlayFromGameCode) {
    LoadTimeline(kProbeTrack);
    engine.RunFrames(3);
    // Stop leaves the object live, so the later Play takes effect, unlike one on an inactive
    // object.
    Player().Stop();
    engine.RunFrame();
    Player().Play();
    engine.RunFrames(2);
    Player().Play();  // while playing: from the start again
    engine.RunFrame();
    EXPECT_THAT(TakeTimes(), ElementsAre(0, 0.25, 0.5, 0, 0.25, 0));
}

TEST_F(TimelineTest, StopsAtItsEndUnlessHeld) {
    struct Case {
        const char* atEnd;
        bool playingAfter;
    };
    for (const Case& c : {Case{"none", false}, Case{"hold", true}}) {
        SCOPED_TRACE(c.atEnd);
        // Each case counts its samples from none, since the number of them is what tells the two
        // apart.
        Samples().clear();
        LoadTimeline(R"("tracks": [{"type": "WeightProbe", "clips": [)" + ProbeClipJson("A", 0, 0.5) +
                     R"(]}], "duration": 0.5, "atEnd": ")" + c.atEnd + "\"");
        // The third frame reaches the end at 0.5 s, which is itself evaluated; the two after it
        // add samples only when the end is held.
        engine.RunFrames(5);
        EXPECT_EQ(Player().playing(), c.playingAfter);
        EXPECT_DOUBLE_EQ(Player().time(), 0.5);
        const std::vector<double> times = TakeTimes();
        // Taking the first three times below needs at least three.
        ASSERT_GE(times.size(), 3u);
        EXPECT_THAT(std::vector<double>(times.begin(), times.begin() + 3), ElementsAre(0, 0.25, 0.5));
        EXPECT_EQ(times.size(), c.playingAfter ? 5u : 3u)
            << "a held timeline is evaluated at its end every frame";
    }
}

TEST_F(TimelineTest, WithNoDurationItLastsUntilItsLastClipOrSignal) {
    LoadTimeline(R"("tracks": [{"type": "WeightProbe", "clips": [)" + ProbeClipJson("A", 0, 1) + "," +
                 ProbeClipJson("B", 0.5, 0.25) + R"(]}], "signals": [)" +
                 SignalJson(1.5, "/Target", "SoundSource", "Play") + "]");
    // A ends at 1 s and B at 0.75 s, so the signal at 1.5 s is the latest of them.
    EXPECT_DOUBLE_EQ(Player().length(), 1.5);
    engine.RunFor(3);
    EXPECT_FALSE(Player().playing());
    EXPECT_DOUBLE_EQ(Player().time(), 1.5);
}

TEST_F(TimelineTest, ALongFrameEndsTheTimelineAtItsEnd) {
    LoadTimeline(kProbeTrack);
    engine.RunFrame();
    // A frame of 10 s would go far past the end at 2 s. The time is cut to 2, so the end is
    // evaluated once before the timeline stops.
    engine.SetFrameDuration(10);
    engine.RunFrame();
    EXPECT_THAT(TakeTimes(), ElementsAre(0, 2));
    EXPECT_FALSE(Player().playing());
}

TEST_F(TimelineTest, TimelinesRunInTheOrderTheyStartedAndARestartMovesToTheBack) {
    AddScene("Two", R"({"objects": [
        {"name": "First", "components": [{"type": "TimelinePlayer", "duration": 5,
            "tracks": [{"type": "WeightProbe", "clips": []}],
            "signals": [{"time": 0.5, "call": {"object": "/Second", "component": "TimelinePlayer", "operation": "Play"}}]}]},
        {"name": "Second", "components": [{"type": "TimelinePlayer", "duration": 5,
            "tracks": [{"type": "WeightProbe", "clips": []}]}]}
    ]})");
    ASSERT_TRUE(engine.LoadScene("Two"));
    // The third frame is the one that matters: First reaches 0.5 s, and its signal takes Second,
    // last seen at 0.25 s, back to 0.
    engine.RunFrames(4);
    std::vector<std::string> order;
    for (const Sample& s : Samples()) order.push_back(s.owner + "@" + platform::FormatNumber(s.time));
    // Restarted by First's signal at 0.5 s, Second has its first turn (time 0) in the same pass, once.
    EXPECT_THAT(order, ElementsAre("/First@0", "/Second@0", "/First@0.25", "/Second@0.25", "/First@0.5",
                                   "/Second@0", "/First@0.75", "/Second@0.25"));
}

TEST_F(TimelineTest, CopiesPlayOnTheirOwnFromZero) {
    LoadTimeline(kProbeTrack);
    engine.RunFrames(3);
    platform::SceneObject& copy = engine.Copy(Obj("/Cutscene"));
    // Samples tell timelines apart by their owner's path, so the copy needs a name of its own.
    copy.SetName("Copy");
    engine.RunFrame();
    std::vector<std::string> seen;
    for (const Sample& s : Samples()) seen.push_back(s.owner + "@" + platform::FormatNumber(s.time));
    // The copy was made with the original at 0.5 s but does not take over that time, and its turn
    // comes after the original's.
    EXPECT_THAT(seen,
                ElementsAre("/Cutscene@0", "/Cutscene@0.25", "/Cutscene@0.5", "/Cutscene@0.75", "/Copy@0"));
}

TEST_F(TimelineTest, LeavesTheFrameWhenItsObjectIsDestroyed) {
    LoadTimeline(kProbeTrack);
    engine.RunFrame();
    Obj("/Cutscene").Destroy();
    engine.RunFrames(2);
    EXPECT_THAT(TakeTimes(), ElementsAre(0, 0.25))
        << "evaluated in the frame it was destroyed, then not again";
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace timelinetest
