#pragma once
// The most one scenario line may ask of the game clock, so that a mistyped number (`run 1e300`,
// `frames 99999999999999999999999`, `frametime 3600000`) is an error line instead of a run that
// never returns. Each check raises a ScriptError quoting given, the argument as written, or what,
// the setting in words.

#include <string>

namespace platform {
class Engine;
}

namespace scenario {

// Frames one line runs: `frames`, and what `run` and `drive` take at the frame length in force.
constexpr long long kMostFrames = 10'000'000;
// Game time one line runs: a day.
constexpr double kMostSeconds = 24 * 60 * 60;
// Game time one frame covers (frametime times timescale): a minute, some 3000 physics steps.
constexpr double kMostFrameSeconds = 60;

// A count of frames from 0 up to kMostFrames.
void CheckFramesToRun(long long frames, const std::string& given);
// Seconds from 0 up to kMostSeconds, which the engine's clock gets through in kMostFrames frames
// or fewer (a frame so short that it no longer moves the clock would never get there).
void CheckSecondsToRun(const platform::Engine& engine, double seconds, const std::string& given);
// A frame length and time scale whose frame covers no more than kMostFrameSeconds.
void CheckFrameLength(double frame_seconds, double time_scale, const std::string& what);

}  // namespace scenario
