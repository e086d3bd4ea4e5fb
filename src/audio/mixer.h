#pragma once
// Mixes the sounds playing now and the engine hum into the output, at master volume, never past
// full scale. The game's thread asks for sounds and sets the hum and the volume; the audio
// thread mixes. They share only a short list of requests and settings, under a lock held for a
// copy, so neither waits on the other's work.

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

#include "audio/engine_hum.h"
#include "audio/synth.h"

namespace audio {

class Mixer {
public:
    // Sounds playing at once; a new one past this replaces the oldest.
    static constexpr std::size_t kMaxVoices = 16;

    explicit Mixer(int sample_rate = kSampleRate);

    // Any thread: play a sound once, from the next mix on.
    void Play(Sound sound);
    // Any thread: what the engine hum sounds like from the next mix on.
    void SetEngineTone(const EngineTone& tone);
    // Any thread: master volume 0..1, and mute.
    void SetVolume(float master, bool muted);

    // The audio thread: write frames of mono samples to out, each within -1..1. The volume
    // glides to a new setting over one call, so a change never clicks.
    void Mix(float* out, int frames);

    int sampleRate() const { return sampleRate_; }

private:
    struct Voice {
        const std::vector<float>* samples;
        std::size_t next;
    };

    int sampleRate_;
    std::array<std::vector<float>, kSoundCount> sounds_;  // made once, read only after

    std::mutex lock_;  // guards the three below
    std::vector<Sound> requests_;
    EngineTone tone_;
    float gain_ = 1;

    // The audio thread's own.
    std::vector<Voice> voices_;
    std::vector<Sound> taken_;
    EngineHum hum_;
    float playingGain_ = 1;
};

// Keeps a mixed sample below full scale: unchanged up to the knee, then bending smoothly towards 1.
float Limit(float sample);

}  // namespace audio
