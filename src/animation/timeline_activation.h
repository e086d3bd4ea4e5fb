#pragma once
// The activation track: its object is active exactly while the playhead is inside one of its
// clips, and inactive outside them, from the timeline's first frame on. When the timeline reaches
// its end it is evaluated there once more, so the object is inactive after its last clip ends
// (held at the end with "hold", a clip that reaches the end keeps it active). A timeline stopped
// before its end leaves the object as it was. Its clips take no settings and do not blend.

#include "animation/timeline_track.h"

namespace platform {

class ActivationTrack : public Track {
public:
    Result<std::unique_ptr<ClipAsset>> CreateClip(const ClipSettings& settings) const override;
    Playable CreateTrackMixer(Graph& graph, SceneObject& owner, int inputCount) const override;
};

// Sets the bound object active while any input plays.
class ActivationMixer : public Behaviour {
public:
    void ProcessFrame(Playable& playable, const FrameInfo& info, SceneObject* boundObject) override;
};

}  // namespace platform
