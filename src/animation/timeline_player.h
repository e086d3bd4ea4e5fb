#pragma once
// A timeline placed on a scene object: tracks of clips bound to objects, and signals that call
// operations. It plays from time 0 whenever it becomes live and enabled (its object activated, or in
// the scene when it loads) and stops when that ends. While it plays, the timeline service moves it
// on by the frame's scaled game time in step 5 of each frame (docs/components.md, "Timelines"):
// every track's mixer gets its clips' weights and playback and the track's object, then the
// signals the playhead reached are called, each once.

#include <memory>
#include <string>
#include <vector>

#include "animation/timeline_data.h"
#include "base/result.h"
#include "engine/component.h"
#include "engine/type_registry.h"

namespace platform {

class TimelinePlayer : public Component {
public:
    // Length in seconds; 0 takes the end of the last clip or signal.
    float duration = 0;
    // At the end: "none" stops the timeline, "hold" keeps it playing at its end.
    std::string atEnd = "none";
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineSignal> signals;

    // Play from time 0, again from the start if it is playing. Does nothing while the player is not
    // live and enabled. Changes to the fields above take effect at the next start. A play that comes
    // back to a start under way (a signal at 0 s playing its own timeline, or one it started at
    // 0 s playing it) is refused with a GameError: it would start again without end in one frame.
    void Play();
    // Stop playing. What the tracks set stays as it is (an object a track switched on stays on).
    void Stop();
    bool playing() const { return current_.run != nullptr; }
    // Seconds since the timeline started, counted in scaled game time; where it stopped once stopped.
    double time() const { return time_; }
    // The length it plays: duration, or the end of its last clip or signal.
    double length() const;

    // Whether the timeline's scene data can play; fails with what is wrong.
    Status Problem() const;

    static void Describe(TypeBuilder<TimelinePlayer>& t);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class TimelineService;
    struct Run;
    // What one start holds; a copy of the player (from a template) starts with nothing playing.
    struct Current {
        std::shared_ptr<Run> run;
        Current() = default;
        Current(const Current&) {}
        Current& operator=(const Current&) = delete;
    };

    // The timeline service's turn, step 5 of the frame: move on by seconds and evaluate. The first
    // turn after a start evaluates time 0 without moving.
    void Advance(double seconds);
    // Before its first turn after a start: the timelines whose first turns led to that start, then
    // this one. Later: none, as the start is over.
    std::vector<std::weak_ptr<TimelinePlayer>> StartChain();
    // A run of the timeline as the fields stand, not yet playing, or what is wrong with them.
    Result<std::shared_ptr<Run>> Prepare() const;
    // Evaluate every track at the current time; false when what they did stopped the run.
    bool EvaluateTracks(const std::shared_ptr<Run>& run, double moved, bool throughEnd);
    // Call the signals the playhead has reached, in time order; false when one of them stopped the run.
    bool CallSignals(const std::shared_ptr<Run>& run);
    bool StillRunning(const std::shared_ptr<Run>& run) const { return current_.run == run; }

    Current current_;
    double time_ = 0;
};

// Register the timeline's component type and the built-in track types.
void RegisterTimelineTypes(TypeRegistry& registry);

}  // namespace platform
