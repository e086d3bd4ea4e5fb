// The subtitle track: its clips' settings and capabilities, and the mixer's rule for what the bound
// text widget shows from its inputs' weights and play states, fed a playable graph directly so
// that any mix of weights and playback, a paused input at full weight included, can be put to it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/timeline_graph.h"
#include "animation/timeline_track.h"
#include "cutscenes/SubtitleMixer.h"
#include "cutscenes/SubtitleTrack.h"
#include "engine_fixture.h"
#include "ui/widgets.h"

namespace {

using platform::Color;
using platform::Playable;
using platform::Playback;

// Weights such as 0.6 and alphas such as 0.2 have no exact binary form, so an alpha worked out
// from a weight can differ from the written one in its last digits; colours are compared within
// this margin instead of for equality.
constexpr float kClose = 1e-5f;

// One input of the mixer: a clip of that text and colour at a weight, playing or paused; or, with
// no text, a playable that carries no subtitle; or nothing connected at all.
struct Input {
    // Absent differs from empty: an empty string would still build a clip that carries a subtitle,
    // while no value builds a playable without one.
    std::optional<std::string> text;
    Color color;
    float weight = 1;
    Playback playback = Playback::Playing;
    // When false, Mix leaves the slot empty and the other fields go unread.
    bool connected = true;
};

Input Clip(std::string text, Color color, float weight, Playback playback = Playback::Playing) {
    return {std::move(text), color, weight, playback, true};
}
Input NoSubtitle() {
    return {std::nullopt, Color{}, 1, Playback::Playing, true};
}
Input NothingConnected() {
    return {std::nullopt, Color{}, 1, Playback::Playing, false};
}

constexpr Color kRed{1, 0, 0, 1};
// Its alpha is below 1 on purpose: an expected alpha then shows that the clip's own alpha is
// scaled by the weight, not replaced by it.
constexpr Color kBlue{0, 0.5f, 1, 0.8f};

struct MixCase {
    const char* what;
    std::vector<Input> inputs;
    std::string text;
    Color color;
};

class SubtitleTrackTest : public enginetest::EngineTest {
public:
    // The text and colours loaded here are ones the mixer would not produce from the inputs used
    // below, so a widget that still has them was not written to.
    SubtitleTrackTest() {
        LoadJson(R"({"objects": [
            {"name": "Subtitle", "components": [{"type": "Text", "text": "Stale", "color": [1, 1, 1, 1]}]},
            {"name": "Picture", "components": [{"type": "Image", "color": [0.5, 0.5, 0.5, 1]}]}
        ]})");
    }

    // Build the graph of the inputs and run the mixer once with the object at path (or none).
    void Mix(const std::vector<Input>& inputs, const char* path = "/Subtitle") {
        // The graph lasts for this one call, so what a test can look at afterwards is what the
        // mixer left on the scene's widgets.
        platform::Graph graph;
        const SubtitleTrack track;
        // The owner is /Subtitle whatever path says, and the mixer gets one slot per input,
        // connected or not.
        Playable mixer = track.CreateTrackMixer(graph, Obj("/Subtitle"), static_cast<int>(inputs.size()));
        for (int i = 0; i < static_cast<int>(inputs.size()); ++i) {
            const Input& in = inputs[static_cast<std::size_t>(i)];
            // The slot keeps its place, so inputs after it stay at their own index; nothing is
            // connected to it and its weight is not set.
            if (!in.connected) continue;
            Playable clip;
            if (in.text) {
                SubtitleData data;
                data.subtitleData.text = *in.text;
                data.subtitleData.color = in.color;
                clip = data.CreatePlayable(graph, Obj("/Subtitle"));
            } else {
                // A playable with a null behaviour and no inputs: it is connected and has a
                // weight, but there is no subtitle to find in it.
                clip = graph.Create(nullptr, 0);
            }
            clip.SetPlayback(in.playback);
            mixer.Connect(i, clip);
            mixer.SetInputWeight(i, in.weight);
        }
        // The frame info is left at its defaults, so the outcome rests on the weights, the play
        // states and the bound object. A null path stands for a track bound to nothing.
        mixer.behaviour()->ProcessFrame(mixer, {}, path ? &Obj(path) : nullptr);
    }
    platform::Text& Subtitle() const { return Obj("/Subtitle").Require<platform::Text>(); }
};

// Channels are checked one by one, so a failure names the channel that is off.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, kClose);
    EXPECT_NEAR(actual.g, expected.g, kClose);
    EXPECT_NEAR(actual.b, expected.b, kClose);
    EXPECT_NEAR(actual.a, expected.a, kClose);
}

// Expected values follow one rule: a playing input above weight 0.5 adds its alpha times (2 x
// weight - 1), and the last such input gives the text and hue. Blue at 0.75 gives 0.8 x 0.5 = 0.4;
// red at 0.6 gives 1 x 0.2 = 0.2. Two inputs at full weight give 1 + 0.8 = 1.8, which is not
// capped at 1. With no such input the text is empty and the colour is all zeros.
TEST_F(SubtitleTrackTest, TheMixersTable) {
    const Color clear{0, 0, 0, 0};
    const std::vector<MixCase> cases = {
        {"no clip", {}, "", clear},
        {"no clip under the playhead", {Clip("A", kRed, 0, Playback::Paused)}, "", clear},
        {"one clip at weight 1", {Clip("A", kRed, 1)}, "A", kRed},
        {"blending in, up to weight 0.5: nothing", {Clip("A", kRed, 0.5f)}, "", clear},
        {"blending in at 0.75: its text at half its alpha", {Clip("A", kRed, 0.75f)}, "A", {1, 0, 0, 0.5f}},
        {"crossfade a quarter through",
         {Clip("A", kRed, 0.75f), Clip("B", kBlue, 0.25f)},
         "A",
         {1, 0, 0, 0.5f}},
        {"crossfade at its midpoint", {Clip("A", kRed, 0.5f), Clip("B", kBlue, 0.5f)}, "", clear},
        {"crossfade three quarters through",
         {Clip("A", kRed, 0.25f), Clip("B", kBlue, 0.75f)},
         "B",
         {0, 0.5f, 1, 0.4f}},
        {"a paused input at full weight gives nothing", {Clip("A", kRed, 1, Playback::Paused)}, "", clear},
        {"a paused input beside a playing one",
         {Clip("A", kRed, 0.6f), Clip("B", kBlue, 1, Playback::Paused)},
         "A",
         {1, 0, 0, 0.2f}},
        {"a later input that also passes wins the text and hue; alphas add",
         {Clip("A", kRed, 1), Clip("B", kBlue, 1)},
         "B",
         {0, 0.5f, 1, 1.8f}},
        {"an input with nothing connected is skipped", {NothingConnected(), Clip("B", kBlue, 1)}, "B", kBlue},
        {"an input that carries no subtitle is skipped",
         {NoSubtitle(), Clip("B", kBlue, 0.75f)},
         "B",
         {0, 0.5f, 1, 0.4f}},
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset before each case, so that an empty text or a clear colour has to come from this
        // run of the mixer and not from the case before.
        Subtitle().text = "Stale";
        Subtitle().color = {1, 1, 1, 1};
        Mix(c.inputs);
        EXPECT_EQ(Subtitle().text, c.text);
        ExpectColor(Subtitle().color, c.color);
    }
}

TEST_F(SubtitleTrackTest, ATrackBoundToNothingOrToAnObjectWithoutTextChangesNothing) {
    Mix({Clip("A", kRed, 1)}, nullptr);
    Mix({Clip("A", kRed, 1)}, "/Picture");
    // The graph's owner is /Subtitle, which does have a text widget; its unchanged text shows that
    // the mixer writes to the bound object and does not fall back to the owner.
    EXPECT_EQ(Subtitle().text, "Stale");
    ExpectColor(Obj("/Picture").Require<platform::Image>().color, {0.5f, 0.5f, 0.5f, 1});
    // Both situations are passed over silently, not reported as errors.
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

TEST_F(SubtitleTrackTest, ClipsTakeTheirSettingsOverTheDefaultsAndBlend) {
    const SubtitleTrack track;
    auto plain = track.CreateClip(platform::ClipSettings());
    ASSERT_TRUE(plain.ok());
    // A reference into the clip that plain owns, so plain has to outlive it. The cast throws if
    // the track made a different clip type, which fails the test.
    const auto& defaults = dynamic_cast<const SubtitleData&>(*plain.value()).subtitleData;
    EXPECT_EQ(defaults.text, "A Subtitle");
    EXPECT_EQ(defaults.color, (Color{1, 1, 1, 1}));
    // Compared for equality, so gaining a capability fails here just as losing one does.
    EXPECT_EQ(plain.value()->clipCaps(), 18u) << "extrapolation and blending, nothing else";

    // Only the text is given; the colour must keep its default.
    auto given =
        track.CreateClip(platform::ClipSettings(nlohmann::json::parse(R"({"text": "Mind the doors"})")));
    ASSERT_TRUE(given.ok());
    const auto& settings = dynamic_cast<const SubtitleData&>(*given.value()).subtitleData;
    EXPECT_EQ(settings.text, "Mind the doors");
    EXPECT_EQ(settings.color, (Color{1, 1, 1, 1}));

    // A misspelt key is refused, not ignored, and the error has to name it.
    auto wrong = track.CreateClip(platform::ClipSettings(nlohmann::json::parse(R"({"txt": "Mind"})")));
    ASSERT_FALSE(wrong.ok());
    EXPECT_THAT(wrong.error(), ::testing::HasSubstr("txt"));
}

TEST_F(SubtitleTrackTest, EachPlayableHoldsACopyOfTheClipsSettings) {
    platform::Graph graph;
    SubtitleData data;
    data.subtitleData.text = "First";
    const Playable playable = data.CreatePlayable(graph, Obj("/Subtitle"));
    // Changed after the playable was made: a playable that referred back to the clip would now
    // read "Changed".
    data.subtitleData.text = "Changed";
    // Fatal on failure, because the next check dereferences the same pointer.
    ASSERT_NE(playable.behaviourAs<SubtitleDataPlayable>(), nullptr);
    EXPECT_EQ(playable.behaviourAs<SubtitleDataPlayable>()->text, "First");
    EXPECT_EQ(playable.inputCount(), 0);
    // The track is a temporary that is gone after this statement, while the mixer is still used
    // below. Its three slots exist before anything is connected.
    const Playable mixer = SubtitleTrack().CreateTrackMixer(graph, Obj("/Subtitle"), 3);
    EXPECT_EQ(mixer.inputCount(), 3);
    EXPECT_NE(mixer.behaviourAs<SubtitleMixer>(), nullptr);
}

}  // namespace
