// Driving the engine: loading scenes, running frames, the clock and the random numbers.

#include "engine/engine.h"
#include "engine/value.h"
#include "scenario/clock_limits.h"
#include "scenario/command_table.h"

namespace scenario {

namespace {

// A number that is not a number passes this comparison; the clock checks that both callers make
// next refuse it.
double NonNegative(const Args& args, std::size_t i) {
    const double d = args.Number(i);
    if (d < 0) throw ScriptError("expected a number from 0 up, got " + args.Text(i));
    return d;
}

}  // namespace

void AddEngineCommands(CommandTable& commands, CommandTable& expectations) {
    commands.Add("load", "load SCENE", 1, 1, [](ScenarioRun& run, const Args& args) {
        const platform::Status loaded = run.engine().LoadScene(args.Text(0));
        if (!loaded) throw ScriptError(loaded.error());
    });
    commands.Add("frames", "frames N", 1, 1, [](ScenarioRun& run, const Args& args) {
        const long long n = args.Int(0);
        // The limit is checked before the engine starts, so a line that asks for too much runs no
        // frames at all.
        CheckFramesToRun(n, args.Text(0));
        run.engine().RunFrames(n);
    });
    commands.Add("run", "run SECONDS", 1, 1, [](ScenarioRun& run, const Args& args) {
        const double seconds = NonNegative(args, 0);
        CheckSecondsToRun(run.engine(), seconds, args.Text(0));
        run.engine().RunFor(seconds);
    });
    commands.Add("frametime", "frametime SECONDS", 1, 1, [](ScenarioRun& run, const Args& args) {
        const double seconds = args.Number(0);
        if (seconds <= 0) throw ScriptError("a frame lasts more than 0 seconds, got " + args.Text(0));
        const double scale = run.engine().timeScale();
        // The limit is on frame length times scale, so the new length is checked against the scale
        // in force. At timescale 2, frametime 30 covers 60 s and passes, while 31 covers 62 s and
        // is refused.
        CheckFrameLength(seconds, scale,
                         "frametime " + args.Text(0) + " at timescale " + platform::FormatNumber(scale));
        run.engine().SetFrameDuration(seconds);
    });
    commands.Add("timescale", "timescale X", 1, 1, [](ScenarioRun& run, const Args& args) {
        // Zero is allowed, unlike for frametime, and freezes the game clock.
        const double scale = NonNegative(args, 0);
        const double seconds = run.engine().frameDuration();
        // The same product seen from the other side. Going from frametime 30 at timescale 2 to
        // frametime 60 at timescale 1 therefore needs the timescale line first, as the other order
        // would pass through 120 s.
        CheckFrameLength(seconds, scale,
                         "timescale " + args.Text(0) + " with frametime " + platform::FormatNumber(seconds));
        run.engine().SetTimeScale(scale);
    });
    commands.Add("seed", "seed N", 1, 1, [](ScenarioRun& run, const Args& args) {
        const long long seed = args.Int(0);
        // Checked before the cast, which would otherwise turn -1 into the largest 64-bit seed
        // without an error.
        if (seed < 0) throw ScriptError("expected a seed from 0 up, got " + args.Text(0));
        run.engine().random().Seed(static_cast<std::uint64_t>(seed));
    });

    expectations.Add("scene", "expect scene NAME", 1, 1, [](ScenarioRun& run, const Args& args) {
        const std::string& name = run.engine().activeSceneName();
        // An empty name means no scene is active, and is spelled out so that the failure text does
        // not end in a blank.
        run.Expect(name == args.Text(0), "scene " + args.Text(0),
                   "scene " + (name.empty() ? "(none)" : name));
    });
}

}  // namespace scenario
