/*
 * One endless routine, started on the first frame, drives the shine: it samples the button, steps
 * the texture offset down, rests and repeats.
 */
#include "cutscenes/UIAnimation.h"

#include "engine/scene_object.h"

namespace {

constexpr float kSweepStart = 0.7f;
constexpr float kStep = 0.1f;
constexpr double kStepSeconds = 0.05;
constexpr const char* kShineTexture = "_MainTex";

}  // namespace

void UIAnimation::Describe(platform::TypeBuilder<UIAnimation>& t) {
    t.Field("EffectImage", &UIAnimation::EffectImage)
        .Field("DelayTime", &UIAnimation::DelayTime)
        .Field("material", &UIAnimation::material)
        .Field("offsetPlus", &UIAnimation::offsetPlus)
        .Field("offsetMinus", &UIAnimation::offsetMinus)
        .Field("ButtonDisableCheck", &UIAnimation::ButtonDisableCheck)
        .Field("button", &UIAnimation::button);
}

void UIAnimation::OnFirstFrame() {
    // Without a button nothing changes this flag later, so it must start true for the sweeps to
    // write.
    ButtonDisableCheck = true;
    StartRoutine(TimeDelay());
}

platform::Routine UIAnimation::TimeDelay() {
    for (;;) {
        offsetPlus = kSweepStart;
        if (button) {
            // Sampled once per sweep: a button disabled halfway still gets the rest of its shine.
            ButtonDisableCheck = button->interactable;
            EffectImage->SetActive(ButtonDisableCheck);
        }
        while (offsetPlus >= offsetMinus) {
            co_await platform::Wait(kStepSeconds);
            offsetPlus = offsetPlus - kStep;  // in float: the rounding decides where the sweep ends
            // A sweep that writes nothing still takes its steps, so the rhythm stays the same: 14
            // steps of 0.05 s, then the rest, about 3.7 s with the defaults.
            if (ButtonDisableCheck) material->SetTextureOffset(kShineTexture, {offsetPlus, 0});
        }
        // A rest of 0 still lasts a frame, so a sweep that writes nothing cannot hold the frame.
        if (DelayTime > 0)
            co_await platform::Wait(DelayTime);
        else
            co_await platform::NextFrame{};
    }
}
