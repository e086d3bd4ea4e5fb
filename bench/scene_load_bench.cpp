// The cost of loading the gameplay scene (assets/scenes/Gameplay.json): reading its objects,
// creating its components and running their creation handlers. The first load of a run reads and
// parses the file; later loads of the same run reuse what was read, and are timed apart.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/engine.h"
#include "setup/game_setup.h"

namespace {

// A small scene between gameplay loads, so each timed load also takes the old gameplay scene down
// as the game does when it comes back from the menus.
constexpr const char* kSmallScene = "LevelSelection";

void Report(benchmark::State& state, std::chrono::duration<double> elapsed) {
    state.counters["ms_per_load"] = elapsed.count() * 1e3 / static_cast<double>(state.iterations());
}

// One timed load of the gameplay scene, added to elapsed; false (and the run skipped) if it failed.
bool TimedGameplayLoad(benchmark::State& state, platform::Engine& engine,
                       std::chrono::duration<double>& elapsed) {
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = engine.LoadScene("Gameplay").ok();
    const auto end = std::chrono::steady_clock::now();
    elapsed += end - start;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (!loaded) state.SkipWithError("the gameplay scene did not load");
    return loaded;
}

// The first load of a run: a fresh engine for each.
void BM_FirstGameplayLoad(benchmark::State& state) {
    SetUpGame();
    std::chrono::duration<double> elapsed{};
    for (auto _ : state) {
        platform::Engine engine;
        if (!TimedGameplayLoad(state, engine, elapsed)) return;
    }
    Report(state, elapsed);
}
BENCHMARK(BM_FirstGameplayLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// Every later load of the same run.
void BM_GameplayLoad(benchmark::State& state) {
    SetUpGame();
    platform::Engine engine;
    if (!engine.LoadScene("Gameplay")) {
        state.SkipWithError("the gameplay scene did not load");
        return;
    }
    std::chrono::duration<double> elapsed{};
    for (auto _ : state) {
        if (!engine.LoadScene(kSmallScene)) {
            state.SkipWithError("the small scene did not load");
            return;
        }
        if (!TimedGameplayLoad(state, engine, elapsed)) return;
    }
    Report(state, elapsed);
}
BENCHMARK(BM_GameplayLoad)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
