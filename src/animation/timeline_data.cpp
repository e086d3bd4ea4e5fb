/*
 * Works out whether the playhead is inside a clip and how strongly the clip counts there, and
 * names the record fields that scene data fills in.
 */
#include "animation/timeline_data.h"

#include <algorithm>

namespace platform {

// The end is excluded, so of two clips meeting at 3 s only the later one covers t = 3, unless
// throughEnd is set.
bool TimelineClip::Covers(double t, bool throughEnd) const {
    return t >= start && (t < end() || (throughEnd && t <= end()));
}

// The smaller ramp wins where both apply. With start 2, duration 4, easeIn 1 and easeOut 2, the
// weight is 0.5 at t = 2.5 and again at t = 5. An ease of 0 is skipped, which also avoids dividing
// by it.
float TimelineClip::WeightAt(double t, bool throughEnd) const {
    if (!Covers(t, throughEnd)) return 0;
    double weight = 1;
    if (easeIn > 0) weight = std::min(weight, (t - start) / easeIn);
    if (easeOut > 0) weight = std::min(weight, (end() - t) / easeOut);
    return static_cast<float>(std::clamp(weight, 0.0, 1.0));
}

void TimelineClip::Describe(RecordBuilder<TimelineClip>& r) {
    r.Name("TimelineClip")
        .Field("start", &TimelineClip::start)
        .Field("duration", &TimelineClip::duration)
        .Field("easeIn", &TimelineClip::easeIn)
        .Field("easeOut", &TimelineClip::easeOut)
        .Field("settings", &TimelineClip::settings);
}

void TimelineTrack::Describe(RecordBuilder<TimelineTrack>& r) {
    r.Name("TimelineTrack")
        .Field("type", &TimelineTrack::type)
        .Field("object", &TimelineTrack::object)
        .Field("clips", &TimelineTrack::clips);
}

void TimelineSignal::Describe(RecordBuilder<TimelineSignal>& r) {
    r.Name("TimelineSignal").Field("time", &TimelineSignal::time).Field("call", &TimelineSignal::call);
}

}  // namespace platform
