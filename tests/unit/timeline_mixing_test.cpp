// What a track's mixer is given each frame: its clips as inputs with weights from their ease-in and
// ease-out, their playback, and the object bound to the track; and the graph's handles.

#include "animation/timeline_data.h"
#include "animation/timeline_graph.h"
#include "timeline_fixture.h"

namespace timelinetest {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

// Drives timelines built from JSON through whole frames and reads back what the WeightProbe
// track's mixer was handed. LoadTimeline sets up the scene and RunFrames moves the engine on;
// while a timeline plays, each frame adds one Sample per probe track, in track order, so an index
// into Samples() picks both the frame and the track. Frames are 0.25 s long here and the first is
// at time 0, so sample i of a lone track is at i * 0.25 s. The last two tests use no engine: they
// question a clip and a graph's handles directly.
constexpr float kClose = 1e-5f;

// Weights and playback of the inputs in the last sample, as "label weight playing|paused".
std::vector<std::string> Inputs(const Sample& s) {
    std::vector<std::string> out;
    // Keeps the mixer's input order, so a comparison with ElementsAre checks the order of the
    // clips as well as their state.
    for (const InputSample& in : s.inputs)
        out.push_back(in.label + " " + platform::FormatNumber(in.weight) +
                      (in.playing ? " playing" : " paused"));
    return out;
}

// Weight and playback are separate: at 0.5 s the clip has weight 0 yet plays, while at 2.5 s it
// has weight 0 and is paused, because a clip covers its start but not its end.
TEST_F(TimelineTest, WeightsRampOverEaseInAndEaseOut) {
    // A plays from 0.5 to 2.5, ramping in over 1 s and out over 0.5 s.
    LoadTimeline(R"("duration": 3, "tracks": [{"type": "WeightProbe", "clips": [)" +
                 ProbeClipJson("A", 0.5, 2, 1, 0.5) + "]}]");
    struct Case {
        double time;
        float weight;
        bool playing;
    };
    // One row per frame, 0.25 s apart. At 0.75 s the ramp in gives (0.75 - 0.5) / 1 = 0.25; at
    // 2.25 s the ramp out gives (2.5 - 2.25) / 0.5 = 0.5.
    const std::vector<Case> cases = {
        {0, 0, false},       {0.25, 0, false}, {0.5, 0, true},  {0.75, 0.25f, true}, {1, 0.5f, true},
        {1.25, 0.75f, true}, {1.5, 1, true},   {1.75, 1, true}, {2, 1, true},        {2.25, 0.5f, true},
        {2.5, 0, false},     {2.75, 0, false}, {3, 0, false}};
    engine.RunFrames(static_cast<long long>(cases.size()));
    ASSERT_EQ(Samples().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("time " + platform::FormatNumber(cases[i].time));
        const Sample& s = Samples()[i];
        EXPECT_DOUBLE_EQ(s.time, cases[i].time);
        ASSERT_EQ(s.inputs.size(), 1u);
        EXPECT_THAT(s.inputs[0].weight, FloatNear(cases[i].weight, kClose));
        EXPECT_EQ(s.inputs[0].playing, cases[i].playing);
    }
}

TEST_F(TimelineTest, OverlappingClipsCrossfade) {
    // A from 0 to 2 eases out over its last second; B from 1 to 3 eases in over its first.
    LoadTimeline(R"("tracks": [{"type": "WeightProbe", "clips": [)" + ProbeClipJson("A", 0, 2, 0, 1) + "," +
                 ProbeClipJson("B", 1, 2, 1, 0) + "]}]");
    engine.RunFrames(4);  // up to 0.75 s: A alone
    EXPECT_THAT(Inputs(Last()), ElementsAre("A 1 playing", "B 0 paused"));
    // Within the overlap A's weight is (2 - time) / 1 and B's is (time - 1) / 1, so at 1.25 s they
    // are 0.75 and 0.25.
    for (const double t : {0.0, 0.25, 0.5, 0.75}) {
        engine.RunFrame();
        SCOPED_TRACE("1 s + " + platform::FormatNumber(t));
        ASSERT_DOUBLE_EQ(Last().time, 1 + t);
        ASSERT_EQ(Last().inputs.size(), 2u);
        EXPECT_THAT(Last().inputs[0].weight, FloatNear(static_cast<float>(1 - t), kClose));
        EXPECT_THAT(Last().inputs[1].weight, FloatNear(static_cast<float>(t), kClose));
        EXPECT_THAT(Last().inputs[0].weight + Last().inputs[1].weight, FloatNear(1, kClose));
        // B already plays at 1 s, where its weight is still 0.
        EXPECT_TRUE(Last().inputs[0].playing && Last().inputs[1].playing);
    }
    // At 2 s, A's end, which A does not cover: it pauses in the same frame in which B gets to full
    // weight.
    engine.RunFrame();
    EXPECT_THAT(Inputs(Last()), ElementsAre("A 0 paused", "B 1 playing"));
}

TEST_F(TimelineTest, TheMixerGetsTheBoundObjectAndOneInputPerClipInOrder) {
    LoadTimeline(R"("tracks": [
        {"type": "WeightProbe", "object": "/Target", "clips": [)" +
                 ProbeClipJson("C", 1, 1) + "," + ProbeClipJson("A", 0, 1) + "," +
                 ProbeClipJson("B", 0.5, 1) +
                 R"(]},
        {"type": "WeightProbe", "clips": []}])");
    // Frames at 0, 0.25 and 0.5 s with two tracks each, so samples 4 and 5 are the two tracks at
    // 0.5 s.
    engine.RunFrames(3);
    ASSERT_EQ(Samples().size(), 6u) << "each track's mixer, every frame";
    const Sample& bound = Samples()[4];
    const Sample& unbound = Samples()[5];
    EXPECT_EQ(bound.owner, "/Cutscene");
    EXPECT_EQ(bound.bound, "/Target");
    // Inputs follow the order in which the clips are listed, not their starts. At 0.5 s C has not
    // begun, and B, without a ramp, has full weight from its first instant.
    EXPECT_THAT(Inputs(bound), ElementsAre("C 0 paused", "A 1 playing", "B 1 playing"));
    EXPECT_DOUBLE_EQ(bound.deltaTime, 0.25);
    EXPECT_EQ(unbound.bound, "none");
    // A track without clips still has a mixer that runs, with no inputs.
    EXPECT_TRUE(unbound.inputs.empty());
}

TEST_F(TimelineTest, ABoundObjectThatIsGoneReachesTheMixerAsNone) {
    // There are no clips to give the timeline a length, so it is given a duration.
    LoadTimeline(R"("duration": 2, "tracks": [{"type": "WeightProbe", "object": "/Target", "clips": []}])");
    engine.RunFrame();
    Obj("/Target").Destroy();
    engine.RunFrames(2);
    ASSERT_EQ(Samples().size(), 3u);
    EXPECT_EQ(Samples()[1].bound, "/Target") << "still there in the frame it is destroyed";
    EXPECT_EQ(Samples()[2].bound, "none");
}

TEST_F(TimelineTest, HeldAtItsEndAClipThatReachesTheEndKeepsPlaying) {
    LoadTimeline(R"("atEnd": "hold", "tracks": [{"type": "WeightProbe", "clips": [)" +
                 ProbeClipJson("A", 0, 1) + "," + ProbeClipJson("B", 0.5, 0.5, 0, 0.5) + "]}]");
    // The fifth frame reaches the end at 1 s; the other three are held there.
    engine.RunFrames(8);
    EXPECT_DOUBLE_EQ(Last().time, 1);
    // At a held end a clip that ends there still counts as covering it, so both play on. B has
    // finished its ramp out and plays with weight 0.
    EXPECT_THAT(Inputs(Last()), ElementsAre("A 1 playing", "B 0 playing"));
}

TEST(TimelineClip, WeightAtTheEdgesAndWithShortRamps) {
    platform::TimelineClip clip;
    clip.start = 1;
    clip.duration = 1;
    clip.easeIn = 0.5f;
    clip.easeOut = 0.5f;
    EXPECT_FLOAT_EQ(clip.WeightAt(0.999), 0);
    // The two ramps meet at 1.5 s: the one in has just finished and the one out has not begun, so
    // the weight is full for that one instant.
    EXPECT_FLOAT_EQ(clip.WeightAt(1.5), 1);
    EXPECT_FLOAT_EQ(clip.WeightAt(1.75), 0.5f);
    EXPECT_FLOAT_EQ(clip.WeightAt(2), 0);
    EXPECT_FALSE(clip.Covers(2));
    // With the second argument true the end itself counts as covered.
    EXPECT_TRUE(clip.Covers(2, true));
}

TEST(TimelineGraph, HandlesOfAGraphThatIsGoneReadAsNotValid) {
    platform::Playable mixer;
    platform::Playable clip;
    {
        // The graph lives in this block and the handles outside it, so they outlive it and can be
        // questioned afterwards.
        platform::Graph graph;
        clip = graph.Create(nullptr, 0);
        mixer = graph.Create(std::make_unique<platform::Behaviour>(), 2);
        mixer.Connect(1, clip);
        mixer.SetInputWeight(1, 1.5f);
        ASSERT_TRUE(mixer.valid());
        EXPECT_FALSE(mixer.input(0).valid()) << "nothing connected";
        EXPECT_TRUE(mixer.input(1).valid());
        EXPECT_FALSE(mixer.input(2).valid()) << "out of range";
        EXPECT_FLOAT_EQ(mixer.inputWeight(1), 1) << "kept within 0..1";
        // Reading an input out of range gives 0, while writing one throws.
        EXPECT_FLOAT_EQ(mixer.inputWeight(-1), 0);
        EXPECT_THROW(mixer.SetInputWeight(2, 0.5f), platform::GameError);
        EXPECT_THROW(graph.Create(nullptr, -1), platform::GameError);

        // A node of one graph cannot be an input of another's, even where the input is in range
        // and free.
        platform::Graph other;
        EXPECT_THROW(mixer.Connect(0, other.Create(nullptr, 0)), platform::GameError);
    }
    EXPECT_FALSE(mixer.valid());
    EXPECT_FALSE(clip.valid());
    // Once the graph is gone, questions get an empty answer, but a change throws.
    EXPECT_EQ(mixer.inputCount(), 0);
    EXPECT_EQ(mixer.behaviour(), nullptr);
    EXPECT_EQ(mixer.playback(), platform::Playback::Paused);
    EXPECT_THROW(mixer.SetPlayback(platform::Playback::Playing), platform::GameError);
}

}  // namespace
}  // namespace timelinetest
