// A timeline's scene data is checked when the scene loads: a scene with a bad track, clip or signal
// does not load, and the error names the file, the object, the field and what is wrong.

#include "timeline_fixture.h"

namespace timelinetest {
namespace {

using ::testing::HasSubstr;

// Load the timeline scene under the name "Broken"; the load error, or empty when it loaded.
std::string LoadError(TimelineTest& test, const std::string& fields) {
    // Each call registers the same name again, and tests that call this more than once rely on the
    // newest data being what loads.
    test.AddScene("Broken", TimelineScene(fields));
    platform::Status s = test.engine.LoadScene("Broken");
    // An empty string means success, so a caller expecting a failure has to check for text.
    return s ? std::string() : s.error();
}

// Runs from 0 to 1 s, which makes it end exactly on the end of the 1 s timeline it is used in.
const std::string kOneClip = R"({"start": 0, "duration": 1})";

// The first track is valid and the second is misspelt, so the index 1 shows that tracks are
// counted from zero and that the good one was passed over. The whole message is compared, which
// fixes its order: scene, file, object, component, field, then the suggestion.
TEST_F(TimelineTest, AnUnknownTrackTypeStopsTheLoadWithTheNearestName) {
    EXPECT_EQ(
        LoadError(*this, R"("tracks": [{"type": "ActivationTrack"}, {"type": "ActivatonTrack"}])"),
        "Scene \"Broken\" could not be loaded: Broken: /Cutscene: TimelinePlayer: tracks[1].type: unknown "
        "track type \"ActivatonTrack\" (did you mean \"ActivationTrack\"?)");
}

TEST_F(TimelineTest, BadTimelineDataStopsTheLoad) {
    struct Case {
        const char* name;
        // An owning string, because the signal rows are put together at run time from SignalJson.
        std::string fields;
        // The part of the message particular to the case; the prefix common to all rows is checked
        // in the loop.
        const char* error;
    };
    // Each row is meant to break one rule, so keep the rest of its data valid or another error may
    // be reported first. The limits are worked from the row's numbers: ramps of 0.75 and 0.5 make
    // 1.25 s in a 1 s clip, and a clip at 1.5 lasting 1 ends at 2.5, after 2. A clip without a
    // duration counts as lasting 0 s. Two rows, settings that are a list and a missing bound
    // object, expect the field path in a nested form, "tracks: [0]: ...", instead of "tracks[0]".
    const std::vector<Case> cases = {
        {"settings key unknown to the track type",
         R"("tracks": [{"type": "WeightProbe", "clips": [{"start": 0, "duration": 1, "settings": {"lable": "A"}}]}])",
         R"(tracks[0].clips[0].settings: unknown field "lable" of ProbeClip (did you mean "label"?))"},
        {"settings value of the wrong kind",
         R"("tracks": [{"type": "WeightProbe", "clips": [{"start": 0, "duration": 1, "settings": {"label": 3}}]}])",
         "tracks[0].clips[0].settings: label: expected a string, got an int"},
        {"settings that are not a record",
         R"("tracks": [{"type": "WeightProbe", "clips": [{"start": 0, "duration": 1, "settings": [1]}]}])",
         "TimelinePlayer.tracks: [0]: clips: [0]: settings: expected a record, got a list"},
        {"settings on a track type that takes none",
         R"("tracks": [{"type": "ActivationTrack", "clips": [{"start": 0, "duration": 1, "settings": {"on": true}}]}])",
         R"(tracks[0].clips[0].settings: unknown field "on" of ActivationTrack clip)"},
        {"ease on a clip that does not blend",
         R"("tracks": [{"type": "ActivationTrack", "clips": [{"start": 0, "duration": 1, "easeIn": 0.5}]}])",
         "tracks[0].clips[0]: ActivationTrack clips do not blend; easeIn and easeOut must be 0"},
        {"clip of no length", R"("tracks": [{"type": "WeightProbe", "clips": [{"start": 1}]}])",
         "tracks[0].clips[0].duration: a clip lasts more than 0 s (it lasts 0 s)"},
        {"clip before the start",
         R"("tracks": [{"type": "WeightProbe", "clips": [{"start": -1, "duration": 2}]}])",
         "tracks[0].clips[0].start: a clip cannot start before 0 s (it starts at -1 s)"},
        {"ramps longer than the clip",
         R"("tracks": [{"type": "WeightProbe", "clips": [{"start": 0, "duration": 1, "easeIn": 0.75, "easeOut": 0.5}]}])",
         "tracks[0].clips[0].easeIn: easeIn and easeOut together (1.25 s) are longer than the clip (1 s)"},
        {"clip beyond the duration",
         R"("duration": 2, "tracks": [{"type": "WeightProbe", "clips": [{"start": 1.5, "duration": 1}]}])",
         "tracks[0].clips[0]: ends at 2.5 s, after the timeline's end at 2 s"},
        {"end behaviour unknown", R"("atEnd": "loop")", R"(atEnd: "loop" is not one of none, hold)"},
        {"negative duration", R"("duration": -1)", "duration: cannot be negative"},
        {"signal beyond the duration",
         R"("duration": 1, "signals": [)" + SignalJson(2, "/Target", "TestProbe", "Ping") + "]",
         "signals[0].time: 2 s is after the timeline's end at 1 s"},
        {"signal with no object",
         R"("signals": [{"time": 0, "call": {"component": "TestProbe", "operation": "Ping"}}])",
         "signals[0].call.object: names no scene object"},
        {"signal to a type that does not exist",
         R"("signals": [)" + SignalJson(0, "/Target", "Animater", "Play") + "]",
         R"(signals[0].call.component: there is no component type "Animater" (did you mean "Animator"?))"},
        {"signal to a component the object lacks",
         R"("signals": [)" + SignalJson(0, "/Other", "Animator", "Play") + "]",
         "signals[0].call.component: no Animator component on /Other"},
        {"signal to an operation that does not exist",
         R"("signals": [)" + SignalJson(0, "/Target", "TestProbe", "Pong") + "]",
         R"(signals[0].call.operation: TestProbe has no operation "Pong" (did you mean "Ping"?))"},
        {"signal with the wrong argument count",
         R"("signals": [)" + SignalJson(0, "/Target", "Animator", "Play") + "]",
         "signals[0].call.args: Animator.Play takes no 0 arguments"},
        {"track bound to an object not in the file",
         R"("tracks": [{"type": "ActivationTrack", "object": "/Nowhere", "clips": []}])",
         "TimelinePlayer.tracks: [0]: object: no object at \"/Nowhere\" in this file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = LoadError(*this, c.fields);
        // Stops at the component's name because the messages go on differently from there: some
        // with a colon, others with ".tracks". Data that loaded after all would give an empty
        // string and fail both checks, and the loop would still go on to the next case.
        EXPECT_THAT(error, HasSubstr("Broken: /Cutscene: TimelinePlayer"));
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

TEST_F(TimelineTest, AGoodTimelineLoadsAndASceneThatDoesNotLeavesTheLastOneInPlace) {
    // Clip, signal and timeline all end at 1 s, so this also shows that both limits are inclusive.
    // Play is given its one argument here; the table above has the same call refused with none.
    EXPECT_EQ(
        LoadError(*this,
                  R"("duration": 1, "tracks": [{"type": "ActivationTrack", "object": "/Target", "clips": [)" +
                      kOneClip + R"(]}], "signals": [)" +
                      SignalJson(1, "/Target", "Animator", "Play", R"(["Wave"])") + "]"),
        "");
    // The same scene name with an unknown track type: this load has to fail and leave the scene
    // loaded above running.
    EXPECT_NE(LoadError(*this, R"("tracks": [{"type": "Nothing"}])"), "");
    // Both loads used this name, so it shows that a scene is still active but not which data it
    // came from; the playing timeline checked next has to be the good one's.
    EXPECT_EQ(engine.activeSceneName(), "Broken");
    EXPECT_TRUE(Player().playing()) << "the scene that loaded is still playing its timeline";
}

// Neither 0.3 nor 2.2 has an exact binary form, while 2.5 has, so the clip's end is a sum of
// rounded numbers. The load has to take it as ending at 2.5 and not a hair after.
TEST_F(TimelineTest, AClipEndingOnTheTimelinesEndLoadsWhateverItsDecimals) {
    EXPECT_EQ(
        LoadError(*this, R"("duration": 2.5, "tracks": [{"type": "ActivationTrack", "object": "/Target", )"
                         R"("clips": [{"start": 0.3, "duration": 2.2}]}])"),
        "");
}

TEST_F(TimelineTest, DataChangedByAScriptIsCheckedWhenTheTimelineStarts) {
    // Loaded inactive, so the timeline has not started and its data can still be changed between
    // the check at load and the start. An empty clip list is valid.
    LoadTimeline(R"("tracks": [{"type": "ActivationTrack", "clips": []}])", false);
    // The data already passed the load's check with a known type, so only a second check can catch
    // this one.
    Player().tracks[0].type = "Nothing";
    // Activating the object runs the player's enabled handler, where the data is checked again;
    // the bad type ends up in the error log and the timeline stays stopped.
    Obj("/Cutscene").SetActive(true);
    EXPECT_FALSE(Player().playing());
    // Exactly one error is expected, and the check is fatal because the next one reads the first
    // entry.
    ASSERT_EQ(Errors().size(), 1u);
    // The field path reads as it does in a load error, but the prefix names the component, object
    // and handler in place of the scene.
    EXPECT_THAT(
        Errors()[0],
        HasSubstr("TimelinePlayer on /Cutscene, enabled handler: tracks[0].type: unknown track type"));
}

}  // namespace
}  // namespace timelinetest
