// The desktop's per-frame costs beside the engine's frame: reading the moments that sound off the
// gameplay scene, mixing a device block with every voice busy, and what a key press searches.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "audio/mixer.h"
#include "audio/scene_sounds.h"
#include "engine/engine.h"
#include "gameplay_start.h"
#include "input/button_press.h"
#include "input/desktop_input.h"

namespace {

// One frame's look at the gameplay scene for sounds and the engine hum.
void BM_SceneSoundsLook(benchmark::State& state) {
    auto engine = StartCareerLevel();
    if (!engine) return state.SkipWithError("the gameplay scene did not load");
    audio::SceneSounds sounds;
    std::vector<audio::Sound> due;
    for (auto _ : state) {
        due.clear();
        sounds.Look(*engine, due);
        benchmark::DoNotOptimize(audio::SceneSounds::EngineToneOf(*engine));
        benchmark::DoNotOptimize(due.data());
    }
}
BENCHMARK(BM_SceneSoundsLook)->Unit(benchmark::kMicrosecond);

// One 512-frame device block (10.7 ms of sound at 48 kHz) with the hum and every voice playing.
void BM_MixFullBlock(benchmark::State& state) {
    audio::Mixer mixer;
    mixer.SetVolume(1, false);
    mixer.SetEngineTone({true, 0.6f, 0.8f});
    std::vector<float> block(512);
    int blocks = 0;
    for (auto _ : state) {
        // Every voice restarted now and then, so the block always mixes a full set.
        if (blocks++ % 8 == 0)
            for (std::size_t i = 0; i < audio::Mixer::kMaxVoices; ++i) mixer.Play(audio::Sound::Confetti);
        mixer.Mix(block.data(), static_cast<int>(block.size()));
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_MixFullBlock)->Unit(benchmark::kMicrosecond);

// The search behind a key press: the front button for Enter's calls on the gameplay scene.
void BM_FrontButtonSearch(benchmark::State& state) {
    auto engine = StartCareerLevel();
    if (!engine) return state.SkipWithError("the gameplay scene did not load");
    const auto& calls = input::InfoOf(input::Action::Confirm).calls;
    for (auto _ : state) benchmark::DoNotOptimize(input::FrontButtonCalling(*engine, calls));
}
BENCHMARK(BM_FrontButtonSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
