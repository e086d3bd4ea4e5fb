/*
 * Computes the game's one-shot sounds from sines, filtered noise and envelopes. Synthesize picks
 * the recipe for a Sound; the recipe fixes its length with Silence and layers AddTone and AddNoise
 * on it, while the engine start works out each sample itself. Layers simply add up, and Synthesize
 * clamps the sum at the end. The noise seeds are fixed, so a recipe gives the same samples each
 * time it runs at one rate.
 */
#include "audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace audio {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

struct NamedSound {
    std::string_view name;
    Sound sound;
};
// Keep a row for each Sound: if kSoundCount grows without one, the spare entry is filled with a
// blank name and EngineStart, the enum's zero value.
constexpr std::array<NamedSound, kSoundCount> kNames{{{"engine_start", Sound::EngineStart},
                                                      {"door", Sound::Door},
                                                      {"coin", Sound::Coin},
                                                      {"click", Sound::Click},
                                                      {"alert", Sound::Alert},
                                                      {"confetti", Sound::Confetti}}};

// A buffer of seconds of silence to draw into.
std::vector<float> Silence(double seconds, int rate) {
    return std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.0f);
}

// A sine tone of frequency hz added from start seconds for length seconds, shaped by the
// attack-decay envelope.
void AddTone(std::vector<float>& out, int rate, double start, double length, double hz, float level,
             double attack, double half_life) {
    const auto first = static_cast<std::size_t>(start * rate);
    const auto count = static_cast<std::size_t>(length * rate);
    // A layer that reaches past the buffer is cut at its end, so the length given to Silence is
    // final.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        // Time counts from the layer's own start, so the sine and its envelope both begin at zero
        // and the layer enters without a click.
        const double t = static_cast<double>(i) / rate;
        out[first + i] +=
            level * AttackDecay(t, attack, half_life) * static_cast<float>(std::sin(kTwoPi * hz * t));
    }
}

// Filtered noise from start for length seconds: smoothing 0 is raw hiss, near 1 a low rumble.
void AddNoise(std::vector<float>& out, int rate, double start, double length, float level, double attack,
              double half_life, float smoothing, unsigned seed) {
    Noise noise(seed);
    float low = 0;
    const auto first = static_cast<std::size_t>(start * rate);
    const auto count = static_cast<std::size_t>(length * rate);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // A one-pole low-pass: with smoothing 0.8 each output keeps 80% of the last one and takes
        // 20% of the new noise. The weights sum to 1, so the result stays within the noise's
        // range, but more smoothing also makes it quieter.
        low = smoothing * low + (1 - smoothing) * noise.Next();
        out[first + i] += level * AttackDecay(t, attack, half_life) * low;
    }
}

// The starter turning the engine over, then the engine catching and settling to idle.
std::vector<float> EngineStart(int rate) {
    std::vector<float> out = Silence(1.2, rate);
    Noise noise(7);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The starter: a whine pulsing with each compression.
        if (t < 0.55) {
            // Swings between 0 and 1 nine times a second, so the whine fades in and out and never
            // changes sign.
            const double pulse = 0.5 + 0.5 * std::sin(kTwoPi * 9 * t);
            out[i] += static_cast<float>(0.25 * pulse * std::sin(kTwoPi * 180 * t)) + 0.08f * noise.Next();
        }
        // The catch: a low roar whose pitch overshoots and settles.
        if (t >= 0.45) {
            // The roar begins at 0.45 s while the starter runs on to 0.55 s, so the two overlap
            // for a tenth of a second.
            const double u = t - 0.45;
            // The pitch starts at 32 Hz, climbs while the faster exponential dies away, then sinks
            // back with the slower one: about 57 Hz at u = 0.1 and 34 Hz at the end of the buffer.
            const double hz = 32 + 40 * std::exp(-u * 4) * (1 - std::exp(-u * 30));
            // The phase is summed step by step because hz changes: a sine of hz * t would shift
            // its whole past phase with each new hz and play the wrong pitch.
            phase += kTwoPi * hz / rate;
            double wave = 0;
            for (int k = 1; k <= 4; ++k) wave += std::sin(k * phase) / k;
            // Full level is reached after a twelfth of a second and held until u = 0.55, which is
            // 1.0 s into the sound; the last 0.2 s fade.
            const double level = std::min(1.0, u * 12) * (u > 0.55 ? std::exp(-(u - 0.55) * 6) : 1.0);
            out[i] += static_cast<float>(0.35 * level * wave);
        }
    }
    return out;
}

// Air let out of the door's cylinder, then the door's stop.
std::vector<float> Door(int rate) {
    std::vector<float> out = Silence(0.9, rate);
    AddNoise(out, rate, 0.0, 0.7, 0.5f, 0.02, 0.18, 0.35f, 11);
    // The thud and its rattle land at 0.6 s, when the hiss has fallen to about a tenth of its
    // peak, so they stand out over its tail.
    AddTone(out, rate, 0.6, 0.3, 90, 0.5f, 0.003, 0.05);
    AddNoise(out, rate, 0.6, 0.15, 0.3f, 0.001, 0.02, 0.8f, 12);
    return out;
}

// Two bright rising notes.
std::vector<float> Coin(int rate) {
    std::vector<float> out = Silence(0.5, rate);
    AddTone(out, rate, 0.0, 0.09, 988, 0.4f, 0.002, 0.05);
    // Each note has a quieter partial an octave up with a shorter half-life, so it starts bright
    // and mellows. The second note enters 0.01 s before the first is cut, leaving no gap.
    AddTone(out, rate, 0.0, 0.09, 1976, 0.1f, 0.002, 0.03);
    AddTone(out, rate, 0.08, 0.42, 1319, 0.4f, 0.002, 0.1);
    AddTone(out, rate, 0.08, 0.42, 2638, 0.1f, 0.002, 0.05);
    return out;
}

// A short tick.
std::vector<float> Click(int rate) {
    std::vector<float> out = Silence(0.04, rate);
    AddTone(out, rate, 0.0, 0.04, 1800, 0.45f, 0.0005, 0.006);
    AddNoise(out, rate, 0.0, 0.01, 0.2f, 0.0002, 0.002, 0.0f, 3);
    return out;
}

// Two two-tone beeps.
std::vector<float> Alert(int rate) {
    std::vector<float> out = Silence(0.75, rate);
    for (int beep = 0; beep < 2; ++beep) {
        // The first beep's notes fill 0 to 0.16 s and 0.17 to 0.33 s; the second beep repeats them
        // from 0.36 s and ends at 0.69 s, inside the buffer.
        const double at = beep * 0.36;
        AddTone(out, rate, at, 0.16, 880, 0.35f, 0.005, 0.2);
        AddTone(out, rate, at, 0.16, 1760, 0.08f, 0.005, 0.1);
        AddTone(out, rate, at + 0.17, 0.16, 660, 0.35f, 0.005, 0.2);
    }
    return out;
}

// Little pops scattered over a second and a sparkle of rising notes.
std::vector<float> Confetti(int rate) {
    std::vector<float> out = Silence(1.3, rate);
    Noise when(21);
    for (int pop = 0; pop < 14; ++pop) {
        // Maps noise in -1..1 to a start within the first second: -0.5 gives 0.25 s. The latest
        // pop ends by 1.05 s, before the buffer does.
        const double at = 0.5 * (when.Next() + 1);
        AddNoise(out, rate, at, 0.05, 0.35f, 0.0005, 0.008, 0.2f, 100 + pop);
    }
    constexpr std::array<double, 5> kNotes{1047, 1319, 1568, 2093, 2637};
    for (std::size_t n = 0; n < kNotes.size(); ++n)
        AddTone(out, rate, 0.05 + 0.09 * n, 0.5, kNotes[n], 0.18f, 0.002, 0.08);
    return out;
}

}  // namespace

std::optional<Sound> SoundNamed(std::string_view clip) {
    for (const NamedSound& named : kNames)
        if (named.name == clip) return named.sound;
    return std::nullopt;
}

// The state must not be zero, since the shifts would keep it there and the output would stick at
// -1. The constructor replaces a zero seed, and a nonzero state never turns into zero.
float Noise::Next() {
    // xorshift32: cheap, and the same on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dividing by half the largest 32-bit value gives 0..2, and subtracting 1 centres it.
    return static_cast<float>(state_ / 2147483647.5 - 1.0);
}

// With attack 0.02 and half-life 0.18, the level is 0.5 at 0.01 s, 1 at 0.02 s and 0.5 again at
// 0.2 s. An attack of 0 skips the rise and its division; the half-life must not be 0.
float AttackDecay(double t, double attack, double half_life) {
    if (t < 0) return 0;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp2(-(t - attack) / half_life));
}

std::vector<float> Synthesize(Sound sound, int sample_rate) {
    // Stays empty for a value that matches no case; a mixer voice on an empty buffer ends in its
    // first block.
    std::vector<float> out;
    switch (sound) {
        case Sound::EngineStart:
            out = EngineStart(sample_rate);
            break;
        case Sound::Door:
            out = Door(sample_rate);
            break;
        case Sound::Coin:
            out = Coin(sample_rate);
            break;
        case Sound::Click:
            out = Click(sample_rate);
            break;
        case Sound::Alert:
            out = Alert(sample_rate);
            break;
        case Sound::Confetti:
            out = Confetti(sample_rate);
            break;
    }
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

}  // namespace audio
