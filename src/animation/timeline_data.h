#pragma once
// A timeline as scene data writes it: tracks of clips, each track bound to a scene object, and
// signals that call an operation at a time. The TimelinePlayer component holds them.

#include <string>
#include <vector>

#include "animation/timeline_track.h"
#include "engine/binding_call.h"
#include "engine/field_types.h"

namespace platform {

// One clip of a track: when it plays, how it blends in and out, and its track type's settings.
struct TimelineClip {
    float start = 0;     // seconds from the timeline's start
    float duration = 0;  // seconds; more than 0
    float easeIn = 0;    // seconds over which the weight ramps 0 to 1 from the start
    float easeOut = 0;   // seconds over which the weight ramps 1 to 0 before the end
    ClipSettings settings;

    double end() const { return static_cast<double>(start) + duration; }
    // The playhead at time t is inside the clip: from its start, up to but not at its end; at its
    // end too when throughEnd is set (a timeline held at its end keeps clips that reach it).
    bool Covers(double t, bool throughEnd = false) const;
    // The clip's weight at time t: 0 outside it, 1 inside, on linear ramps over easeIn and easeOut.
    float WeightAt(double t, bool throughEnd = false) const;

    static void Describe(RecordBuilder<TimelineClip>& r);
};

// One track: its type's name, the object it works on, and its clips.
struct TimelineTrack {
    std::string type;
    ObjectRef object;
    std::vector<TimelineClip> clips;

    static void Describe(RecordBuilder<TimelineTrack>& r);
};

// A call made once, when the playhead reaches time.
struct TimelineSignal {
    float time = 0;
    ClickBinding call;

    static void Describe(RecordBuilder<TimelineSignal>& r);
};

}  // namespace platform
