/*
 * Rebuilds the subtitle from the playing inputs each frame, then writes text and colour to the
 * bound widget together.
 */
#include "cutscenes/SubtitleMixer.h"

#include <algorithm>
#include <string>

#include "cutscenes/SubtitleTrack.h"
#include "engine/scene_object.h"
#include "ui/widgets.h"

void SubtitleMixer::ProcessFrame(platform::Playable& playable, const platform::FrameInfo&,
                                 platform::SceneObject* boundObject) {
    platform::Text* widget = boundObject ? boundObject->Get<platform::Text>() : nullptr;
    if (!widget) return;
    std::string text;
    platform::Color color{0, 0, 0, 0};
    for (int i = 0; i < playable.inputCount(); ++i) {
        const float w = playable.inputWeight(i);
        const platform::Playable input = playable.input(i);
        if (!input.valid() || w <= 0 || input.playback() != platform::Playback::Playing) continue;
        const auto* clip = input.behaviourAs<SubtitleDataPlayable>();
        if (!clip) continue;
        // Strictly above one half, so two clips at 0.5 each give no text.
        if (w > 0.5f) {
            text = clip->text;
            color.r = clip->color.r;
            color.g = clip->color.g;
            color.b = clip->color.b;
        }
        // Weight 0.75 gives half the clip's alpha. The max stops a weaker clip from subtracting:
        // 0.3 adds 0.
        color.a += clip->color.a * 2 * (std::max(0.5f, w) - 0.5f);
    }
    // Written even when no clip contributed, which is what clears the last subtitle.
    widget->text = text;
    widget->color = color;
}
