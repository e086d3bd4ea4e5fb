/*
 * Turns clip settings from scene data into playables: CreateClip reads them into a SubtitleData,
 * CreatePlayable copies them into the graph, and the mixer finds them there by the behaviour's
 * type.
 */
#include "cutscenes/SubtitleTrack.h"

#include "cutscenes/SubtitleMixer.h"

void SubtitleDataPlayable::Describe(platform::RecordBuilder<SubtitleDataPlayable>& r) {
    r.Name("SubtitleDataPlayable")
        .Field("text", &SubtitleDataPlayable::text)
        .Field("color", &SubtitleDataPlayable::color);
}

platform::Playable SubtitleData::CreatePlayable(platform::Graph& graph, platform::SceneObject&) const {
    // A clip is a leaf of the graph, hence 0 inputs.
    return graph.Create(std::make_unique<SubtitleDataPlayable>(subtitleData), 0);
}

unsigned SubtitleData::clipCaps() const {
    return platform::ClipCapabilities::kExtrapolation | platform::ClipCapabilities::kBlending;
}

platform::Result<std::unique_ptr<platform::ClipAsset>> SubtitleTrack::CreateClip(
    const platform::ClipSettings& settings) const {
    auto clip = std::make_unique<SubtitleData>();
    // Reads over a fresh clip, so settings left out keep their defaults.
    if (platform::Status s = settings.ReadInto(clip->subtitleData); !s)
        return platform::Result<std::unique_ptr<platform::ClipAsset>>::Fail(s.error());
    // Converted to the base pointer explicitly, since a return allows just one implicit user
    // conversion, the one to Result.
    return std::unique_ptr<platform::ClipAsset>(std::move(clip));
}

platform::Playable SubtitleTrack::CreateTrackMixer(platform::Graph& graph, platform::SceneObject&,
                                                   int inputCount) const {
    return graph.Create(std::make_unique<SubtitleMixer>(), inputCount);
}
