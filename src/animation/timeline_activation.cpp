/*
 * Switches a scene object on and off from a timeline. Each clip becomes a playable without
 * behaviour or inputs, and the mixer looks only at whether its inputs are playing, never at their
 * weights.
 */
#include "animation/timeline_activation.h"

#include "engine/scene_object.h"

namespace platform {

namespace {

// An activation clip carries nothing but its times.
struct ActivationClipSettings {
    static void Describe(RecordBuilder<ActivationClipSettings>& r) { r.Name("ActivationTrack clip"); }
};

class ActivationClip : public ClipAsset {
public:
    Playable CreatePlayable(Graph& graph, SceneObject&) const override { return graph.Create(nullptr, 0); }
};

}  // namespace

Result<std::unique_ptr<ClipAsset>> ActivationTrack::CreateClip(const ClipSettings& settings) const {
    ActivationClipSettings none;
    // The record has no fields, so the read matters only for its error, which is returned in place
    // of a clip.
    if (Status s = settings.ReadInto(none); !s) return Result<std::unique_ptr<ClipAsset>>::Fail(s.error());
    return std::unique_ptr<ClipAsset>(std::make_unique<ActivationClip>());
}

Playable ActivationTrack::CreateTrackMixer(Graph& graph, SceneObject&, int inputCount) const {
    return graph.Create(std::make_unique<ActivationMixer>(), inputCount);
}

void ActivationMixer::ProcessFrame(Playable& playable, const FrameInfo&, SceneObject* boundObject) {
    if (!boundObject) return;
    bool inside = false;
    for (int i = 0; i < playable.inputCount(); ++i)
        inside = inside || playable.input(i).playback() == Playback::Playing;
    // Set on every processed frame, so a change made elsewhere lasts only until the next one. With
    // no inputs the object goes inactive.
    boundObject->SetActive(inside);
}

}  // namespace platform
