#include "audio/engine_hum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vehicle/vehicle.h"
#include "vehicle/vehicle_gearbox.h"

namespace audio {

namespace {

constexpr float kIdleHz = 34;
constexpr float kTopHz = 118;
// How quickly pitch and loudness glide to a new setting, per second: a stopped engine falls
// silent within half a second.
constexpr float kPitchGlidePerSecond = 12;
constexpr float kLevelGlidePerSecond = 30;
constexpr int kHarmonics = 5;

}  // namespace

EngineTone EngineToneOf(const platform::Vehicle& vehicle) {
    EngineTone tone;
    tone.running = vehicle.engineRunning;
    const float speed = std::abs(vehicle.speed());
    const int gear = vehicle.gear();
    if (gear == platform::Gearbox::kReverse) {
        tone.revs = vehicle.maxReverseSpeed > 0 ? speed / vehicle.maxReverseSpeed : 0;
    } else if (gear > 0 && vehicle.maxSpeed > 0) {
        // Each forward gear covers about an equal share of the top speed.
        const float band = vehicle.maxSpeed / platform::Gearbox::kTopGear;
        tone.revs = (speed - band * static_cast<float>(gear - 1)) / band;
    }
    tone.revs = std::clamp(tone.revs, 0.0f, 1.0f);
    tone.load = std::clamp(speed / std::max(1.0f, vehicle.maxSpeed), 0.0f, 1.0f);
    return tone;
}

float HumFrequency(float revs) {
    return kIdleHz + (kTopHz - kIdleHz) * std::clamp(revs, 0.0f, 1.0f);
}

void EngineHum::Render(float* out, int frames, int sample_rate, const EngineTone& tone) {
    const float target_hz = HumFrequency(tone.revs);
    const float target_level = tone.running ? 0.22f + 0.12f * std::clamp(tone.load, 0.0f, 1.0f) : 0.0f;
    const float pitch_glide = std::min(1.0f, kPitchGlidePerSecond / static_cast<float>(sample_rate));
    const float level_glide = std::min(1.0f, kLevelGlidePerSecond / static_cast<float>(sample_rate));
    const double two_pi = 2 * std::numbers::pi;
    for (int i = 0; i < frames; ++i) {
        frequency_ += (target_hz - frequency_) * pitch_glide;
        level_ += (target_level - level_) * level_glide;
        if (level_ < 1e-5f && target_level == 0) {
            level_ = 0;
            continue;
        }
        phase_ += two_pi * frequency_ / sample_rate;
        if (phase_ > two_pi) phase_ -= two_pi;
        // A sawtooth's first harmonics: the buzz of the firing strokes, without aliasing.
        double wave = 0;
        for (int k = 1; k <= kHarmonics; ++k) wave += std::sin(k * phase_) / k;
        out[i] += level_ * static_cast<float>(wave * 0.6) + level_ * 0.05f * noise_.Next();
    }
}

}  // namespace audio
