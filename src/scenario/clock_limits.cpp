#include "scenario/clock_limits.h"

#include "engine/engine.h"
#include "engine/value.h"
#include "scenario/scenario_run.h"

namespace scenario {

namespace {

std::string Text(double number) {
    return platform::FormatNumber(number);
}

}  // namespace

// The comparisons are written so that a number that is not a number fails them too.

void CheckFramesToRun(long long frames, const std::string& given) {
    if (frames < 0) throw ScriptError("expected a count of frames from 0 up, got " + given);
    if (frames > kMostFrames)
        throw ScriptError("one line runs at most " + std::to_string(kMostFrames) + " frames, got " + given);
}

void CheckSecondsToRun(const platform::Engine& engine, double seconds, const std::string& given) {
    if (!(seconds <= kMostSeconds))
        throw ScriptError("one line runs at most " + Text(kMostSeconds) + " s (a day of game time), got " +
                          given);
    const double dt = engine.deltaTime();
    if (dt <= 0 || seconds <= 0) return;  // a frozen clock runs one frame, and no time none
    // What a frame really adds to the clock: far along it, a tiny frame adds less, or nothing.
    const double step = (engine.time() + dt) - engine.time();
    if (!(seconds / step <= static_cast<double>(kMostFrames)))
        throw ScriptError(given + " s in frames of " + Text(dt) + " s takes more than " +
                          std::to_string(kMostFrames) + " frames, the most one line runs");
}

void CheckFrameLength(double frame_seconds, double time_scale, const std::string& what) {
    if (!(frame_seconds * time_scale <= kMostFrameSeconds))
        throw ScriptError("a frame covers at most " + Text(kMostFrameSeconds) + " s of game time; " + what +
                          " makes it longer");
}

}  // namespace scenario
