#pragma once
// Mixes a subtitle track's clips into its bound text widget every frame the timeline plays. It
// keeps nothing between frames: the text and colour are rebuilt from the inputs each time.
//
// A clip gives its text and hue while its weight is above 0.5 (a later clip doing so too wins),
// and its alpha scaled from 0 at weight 0.5 to its full alpha at weight 1; paused clips and those
// of weight 0 give nothing. So with no clip under the playhead the widget shows "" in (0, 0, 0, 0),
// and at the midpoint of a crossfade between two clips, "" at alpha 0.

#include "animation/timeline_graph.h"

class SubtitleMixer : public platform::Behaviour {
public:
    // boundObject's text widget gets the mix; an object without one, or none, is left alone.
    void ProcessFrame(platform::Playable& playable, const platform::FrameInfo& info,
                      platform::SceneObject* boundObject) override;
};
