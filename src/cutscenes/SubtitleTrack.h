#pragma once
// The subtitle track of the timeline system: its clips each carry a line of text and a colour,
// and while the timeline plays, its mixer (SubtitleMixer) writes the current clip's text and
// colour into the text widget of the object the track is bound to, fading between clips. Which
// timelines carry subtitle tracks, and their clips, is scene data:
//
//     {"type": "SubtitleTrack", "object": "/HUD/Subtitle", "clips": [
//         {"start": 0, "duration": 2, "easeOut": 0.5, "settings": {"text": "Level Cleared!"}}]}

#include <memory>
#include <string>

#include "animation/timeline_graph.h"
#include "animation/timeline_track.h"
#include "base/result.h"
#include "engine/field_types.h"

// A clip's settings, and the behaviour of its playable: what the mixer reads.
class SubtitleDataPlayable : public platform::Behaviour {
public:
    std::string text = "A Subtitle";
    platform::Color color{1, 1, 1, 1};

    static void Describe(platform::RecordBuilder<SubtitleDataPlayable>& r);
};

// One clip of a subtitle track.
class SubtitleData : public platform::ClipAsset {
public:
    // The clip's settings, the defaults until scene data gives its own.
    SubtitleDataPlayable subtitleData;

    // A playable whose behaviour is a copy of subtitleData.
    platform::Playable CreatePlayable(platform::Graph& graph, platform::SceneObject& owner) const override;
    // Extrapolation and blending (18): the clips fade in and out and crossfade.
    unsigned clipCaps() const override;
};

class SubtitleTrack : public platform::Track {
public:
    // A SubtitleData from the clip's settings ("text", "color"), or what is wrong with them.
    platform::Result<std::unique_ptr<platform::ClipAsset>> CreateClip(
        const platform::ClipSettings& settings) const override;
    // A SubtitleMixer playable with one input per clip.
    platform::Playable CreateTrackMixer(platform::Graph& graph, platform::SceneObject& owner,
                                        int inputCount) const override;
};
