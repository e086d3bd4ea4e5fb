// The synthesizer and the mixer, rendered into buffers without a device: the hum's pitch follows
// the engine, every sound stays within full scale, mute is silence and the volume scales.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/engine_hum.h"
#include "audio/mixer.h"
#include "audio/synth.h"

namespace {

using audio::EngineHum;
using audio::EngineTone;
using audio::Mixer;
using audio::Sound;

constexpr int kRate = audio::kSampleRate;
constexpr std::array<Sound, audio::kSoundCount> kEverySound{
    Sound::EngineStart, Sound::Door, Sound::Coin, Sound::Click, Sound::Alert, Sound::Confetti};

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// The strongest period of the signal by autocorrelation, as a frequency, searched from 20 to 400 Hz.
double PitchOf(const std::vector<float>& samples) {
    int best_lag = 0;
    double best = -1;
    for (int lag = kRate / 400; lag <= kRate / 20; ++lag) {
        double sum = 0;
        for (std::size_t i = 0; i + lag < samples.size(); ++i) sum += samples[i] * samples[i + lag];
        if (sum > best) best = sum, best_lag = lag;
    }
    return static_cast<double>(kRate) / best_lag;
}

// The hum held at a tone: rendered long enough to glide there, then a quarter second of it.
std::vector<float> SteadyHum(const EngineTone& tone) {
    EngineHum hum;
    std::vector<float> settle(kRate, 0.0f);
    hum.Render(settle.data(), static_cast<int>(settle.size()), kRate, tone);
    std::vector<float> out(kRate / 4, 0.0f);
    hum.Render(out.data(), static_cast<int>(out.size()), kRate, tone);
    return out;
}

// Two blocks of a mixer's output; the second is past any volume glide.
std::vector<float> SecondBlock(Mixer& mixer, int frames = 4096) {
    std::vector<float> block(frames);
    mixer.Mix(block.data(), frames);
    mixer.Mix(block.data(), frames);
    return block;
}

TEST(Synth, HumPitchRisesWithTheEngineSpeedAndMatchesItsFrequency) {
    double last = 0;
    for (const float revs : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        const double pitch = PitchOf(SteadyHum({true, revs, 0.5f}));
        EXPECT_NEAR(pitch, audio::HumFrequency(revs), audio::HumFrequency(revs) * 0.04) << "revs " << revs;
        EXPECT_GT(pitch, last) << "revs " << revs;
        last = pitch;
    }
}

TEST(Synth, HumIsSilentWithTheEngineStoppedAndGlidesOut) {
    EngineHum hum;
    std::vector<float> running(kRate / 2, 0.0f);
    hum.Render(running.data(), static_cast<int>(running.size()), kRate, {true, 0.3f, 1.0f});
    EXPECT_GT(Peak(running), 0.1f);
    // Stopped, it fades within the first part of a second and then stays silent.
    std::vector<float> stopping(kRate, 0.0f);
    hum.Render(stopping.data(), static_cast<int>(stopping.size()), kRate, {false, 0.3f, 1.0f});
    EXPECT_GT(std::abs(stopping.front()), 0.0f);
    const std::vector<float> tail(stopping.end() - kRate / 4, stopping.end());
    EXPECT_EQ(Peak(tail), 0.0f);
}

TEST(Synth, EverySoundIsHeardWithinFullScaleAndTheSameEachTime) {
    for (const Sound sound : kEverySound) {
        const std::vector<float> samples = audio::Synthesize(sound);
        SCOPED_TRACE(static_cast<int>(sound));
        ASSERT_FALSE(samples.empty());
        EXPECT_LT(samples.size(), static_cast<std::size_t>(2 * kRate));  // a cue, not a loop
        EXPECT_GT(Peak(samples), 0.1f);
        EXPECT_LE(Peak(samples), 1.0f);
        EXPECT_EQ(samples, audio::Synthesize(sound));
    }
}

TEST(Synth, ClipNamesNameTheirSounds) {
    struct Case {
        const char* clip;
        std::optional<Sound> sound;
    };
    for (const Case& c :
         {Case{"engine_start", Sound::EngineStart}, Case{"door", Sound::Door}, Case{"coin", Sound::Coin},
          Case{"click", Sound::Click}, Case{"alert", Sound::Alert}, Case{"confetti", Sound::Confetti},
          Case{"horn", std::nullopt}, Case{"", std::nullopt}, Case{"Coin", std::nullopt}})
        EXPECT_EQ(audio::SoundNamed(c.clip), c.sound) << c.clip;
}

TEST(Mixer, LimitLeavesQuietSamplesAndKeepsLoudOnesBelowFullScale) {
    EXPECT_EQ(audio::Limit(0.0f), 0.0f);
    EXPECT_EQ(audio::Limit(0.5f), 0.5f);
    EXPECT_EQ(audio::Limit(-0.8f), -0.8f);
    float last = 0;
    for (float x = 0.8f; x < 50; x *= 1.1f) {
        const float y = audio::Limit(x);
        EXPECT_LE(y, 1.0f) << x;
        EXPECT_GE(y, last) << x;  // never folds back
        EXPECT_EQ(audio::Limit(-x), -y) << x;
        last = y;
    }
    EXPECT_GT(audio::Limit(3.0f), 0.95f);
}

TEST(Mixer, EverySoundAtOnceAtFullVolumeStaysWithinFullScale) {
    Mixer mixer;
    mixer.SetVolume(1, false);
    mixer.SetEngineTone({true, 1, 1});
    for (int round = 0; round < 3; ++round)
        for (const Sound sound : kEverySound) mixer.Play(sound);
    float peak = 0;
    for (int block = 0; block < 40; ++block) {
        std::vector<float> out(2400);
        mixer.Mix(out.data(), static_cast<int>(out.size()));
        peak = std::max(peak, Peak(out));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.8f);  // loud, so the limit was what held it
}

TEST(Mixer, MutedIsSilenceWhateverPlays) {
    Mixer mixer;
    mixer.SetVolume(1, true);
    mixer.SetEngineTone({true, 0.5f, 1});
    for (const Sound sound : kEverySound) mixer.Play(sound);
    const std::vector<float> block = SecondBlock(mixer);
    EXPECT_EQ(Peak(block), 0.0f);
    // Unmuted, the same mixer is heard again.
    mixer.SetVolume(1, false);
    mixer.Play(Sound::Alert);
    EXPECT_GT(Peak(SecondBlock(mixer)), 0.1f);
}

TEST(Mixer, MasterVolumeScalesTheOutput) {
    Mixer full, half;
    full.SetVolume(1, false);
    half.SetVolume(0.5f, false);
    for (Mixer* m : {&full, &half}) m->Play(Sound::Coin);
    const std::vector<float> loud = SecondBlock(full, 2000), quiet = SecondBlock(half, 2000);
    ASSERT_GT(Peak(loud), 0.1f);
    for (std::size_t i = 0; i < loud.size(); ++i) EXPECT_NEAR(quiet[i], loud[i] * 0.5f, 1e-6f) << i;
}

TEST(Mixer, AVolumeChangeGlidesOverOneBlock) {
    Mixer mixer;
    mixer.SetVolume(1, false);
    mixer.SetEngineTone({true, 0.2f, 1});
    std::vector<float> warm(kRate / 2);
    mixer.Mix(warm.data(), static_cast<int>(warm.size()));
    mixer.SetVolume(1, true);
    std::vector<float> fading(4096);
    mixer.Mix(fading.data(), static_cast<int>(fading.size()));
    // Loud at the start of the block, nothing at its end: no sudden cut.
    EXPECT_GT(Peak({fading.begin(), fading.begin() + 400}), 0.05f);
    EXPECT_LT(Peak({fading.end() - 40, fading.end()}), 0.01f);
}

TEST(Mixer, RequestsNoDeviceTakesAreDroppedBeyondWhatCouldPlay) {
    Mixer mixer;
    mixer.SetVolume(1, false);
    // A thousand clicks while nothing mixes: only the last voices' worth play, once the mix runs.
    for (int i = 0; i < 1000; ++i) mixer.Play(Sound::Click);
    std::vector<float> block(4800);
    mixer.Mix(block.data(), static_cast<int>(block.size()));
    Mixer one;
    one.SetVolume(1, false);
    for (std::size_t i = 0; i < Mixer::kMaxVoices; ++i) one.Play(Sound::Click);
    std::vector<float> expected(4800);
    one.Mix(expected.data(), static_cast<int>(expected.size()));
    EXPECT_EQ(block, expected);
}

}  // namespace
