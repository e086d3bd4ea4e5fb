// Timelines: whether the timeline on an object is playing, and how far it has got.

#include "animation/timeline_player.h"
#include "engine/engine.h"
#include "engine/value.h"
#include "scenario/command_table.h"
#include "scenario/paths.h"

namespace scenario {

namespace {

// Slack for comparing times, which are fractions and need not equal the script's decimal exactly.
constexpr double kTolerance = 0.0001;

// An object without a player stops the check with a ScriptError, since there is nothing to
// compare; that differs from a timeline in the wrong state, which goes to Expect as a failed
// comparison.
const platform::TimelinePlayer& RequirePlayer(ScenarioRun& run, const std::string& path) {
    const platform::SceneObject& object = ResolveObject(run.engine(), path);
    if (const auto* player = object.Get<platform::TimelinePlayer>()) return *player;
    throw ScriptError(object.path() + " has no TimelinePlayer");
}

}  // namespace

void AddTimelineCommands(CommandTable&, CommandTable& expectations) {
    expectations.Add("playing", "expect playing PATH true|false", 2, 2,
                     [](ScenarioRun& run, const Args& args) {
                         const bool expected = args.Bool(1);
                         const bool actual = RequirePlayer(run, args.Text(0)).playing();
                         // Expect takes the result, what was wanted and what was found. For
                         // `expect playing Door true` on a stopped timeline these are false,
                         // "timeline of Door playing" and "stopped".
                         run.Expect(actual == expected,
                                    "timeline of " + args.Text(0) + (expected ? " playing" : " stopped"),
                                    actual ? "playing" : "stopped");
                     });
    expectations.Add(
        "timeline-time", "expect timeline-time PATH SECONDS", 2, 2, [](ScenarioRun& run, const Args& args) {
            const double expected = args.Number(1);
            const double actual = RequirePlayer(run, args.Text(0)).time();
            // Both times are wrapped in Value to use its comparison with a tolerance.
            run.Expect(platform::Value(actual).Matches(platform::Value(expected), kTolerance),
                       "timeline time of " + args.Text(0) + " " + platform::FormatNumber(expected),
                       platform::FormatNumber(actual));
        });
}

}  // namespace scenario
