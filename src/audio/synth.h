#pragma once
// The game's sounds, made in code: oscillators, envelopes and noise. One-shot sounds are rendered
// whole once, as mono samples within -1..1; the engine hum is rendered as it plays (engine_hum.h).

#include <optional>
#include <string_view>
#include <vector>

namespace audio {

// The rate every sound is made at and the device is asked for.
constexpr int kSampleRate = 48000;

enum class Sound { EngineStart, Door, Coin, Click, Alert, Confetti };
constexpr int kSoundCount = 6;

// The sound a scene's SoundSource clip names ("engine_start", "door", "coin", "click", "alert",
// "confetti"), or none.
std::optional<Sound> SoundNamed(std::string_view clip);

// One play of a sound, mono samples at sample_rate, every sample within -1..1.
std::vector<float> Synthesize(Sound sound, int sample_rate = kSampleRate);

// Repeatable white noise within -1..1: the same seed gives the same sound every run.
class Noise {
public:
    explicit Noise(unsigned seed = 1) : state_(seed ? seed : 1) {}
    float Next();

private:
    unsigned state_;
};

// A level that rises over attack seconds, then falls exponentially with the given half-life.
float AttackDecay(double t, double attack, double half_life);

}  // namespace audio
