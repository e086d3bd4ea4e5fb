/*
 * Turns queued sound requests and hum settings into blocks of mono samples. Play, SetEngineTone
 * and SetVolume leave their data under lock_; Mix collects it in one short locked step and then
 * works on voices_, hum_ and playingGain_ unlocked, so two calls of Mix must not overlap. A block
 * is the hum plus the voices, scaled by the gliding gain and bent by Limit.
 */
#include "audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

constexpr float kKnee = 0.8f;

}  // namespace

float Limit(float sample) {
    const float size = std::abs(sample);
    if (size <= kKnee) return sample;
    // The tanh term has slope 1 at the knee, so the curve joins without a corner: a size of 1.0
    // gives 0.8 + 0.2 * tanh(1), about 0.95.
    const float bent = kKnee + (1 - kKnee) * std::tanh((size - kKnee) / (1 - kKnee));
    return std::copysign(std::min(bent, 1.0f), sample);
}

Mixer::Mixer(int sample_rate) : sampleRate_(sample_rate) {
    for (int s = 0; s < kSoundCount; ++s) sounds_[s] = Synthesize(static_cast<Sound>(s), sample_rate);
    voices_.reserve(kMaxVoices);
}

void Mixer::Play(Sound sound) {
    const std::lock_guard<std::mutex> hold(lock_);
    // Without a device taking them (closed, or held up) requests beyond what could play are dropped.
    if (requests_.size() == kMaxVoices) requests_.erase(requests_.begin());
    requests_.push_back(sound);
}

void Mixer::SetEngineTone(const EngineTone& tone) {
    const std::lock_guard<std::mutex> hold(lock_);
    tone_ = tone;
}

void Mixer::SetVolume(float master, bool muted) {
    const std::lock_guard<std::mutex> hold(lock_);
    // clamp would let NaN through, so a volume that is not finite becomes silence first.
    gain_ = muted ? 0.0f : std::clamp(std::isfinite(master) ? master : 0.0f, 0.0f, 1.0f);
}

void Mixer::Mix(float* out, int frames) {
    EngineTone tone;
    float gain = 0;
    taken_.clear();
    {
        const std::lock_guard<std::mutex> hold(lock_);
        // Swapping copies no requests and hands Play the emptied buffer with its capacity.
        taken_.swap(requests_);
        tone = tone_;
        gain = gain_;
    }
    for (const Sound sound : taken_) {
        if (voices_.size() == kMaxVoices) voices_.erase(voices_.begin());
        voices_.push_back({&sounds_[static_cast<int>(sound)], 0});
    }

    std::fill(out, out + frames, 0.0f);
    hum_.Render(out, frames, sampleRate_, tone);
    for (Voice& voice : voices_) {
        const std::size_t count = std::min<std::size_t>(frames, voice.samples->size() - voice.next);
        for (std::size_t i = 0; i < count; ++i) out[i] += (*voice.samples)[voice.next + i];
        voice.next += count;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.next >= v.samples->size(); });

    const float step = frames > 0 ? (gain - playingGain_) / static_cast<float>(frames) : 0;
    for (int i = 0; i < frames; ++i) {
        playingGain_ += step;
        out[i] = Limit(out[i] * playingGain_);
    }
    // Set exactly, so rounding in the repeated steps does not carry into the next block.
    playingGain_ = gain;
}

}  // namespace audio
