// Scenes near the size limits (engine/scene_text.h): a scene of N static box colliders in a grid,
// read from its text, loaded and taken through its first physics step, which builds every
// collider's body. The time should grow with N about linearly up to the object limit; the
// complexity line that Google Benchmark fits over the sizes says how it grows.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "engine/scene_text.h"
#include "physics/physics_world.h"
#include "setup/game_setup.h"

namespace {

std::string StaticGrid(long long count) {
    std::string text = R"({"objects": [)";
    for (long long i = 0; i < count; ++i) {
        if (i) text += ",";
        const long long x = i % 300, z = i / 300;
        text += R"({"name": "B)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x * 3) +
                ", 0, " + std::to_string(z * 3) +
                R"(], "components": [{"type": "Collider", "size": [2, 2, 2]}]})";
    }
    return text + "]}";
}

void BM_LoadAndFirstStep(benchmark::State& state) {
    SetUpGame();
    const std::string text = StaticGrid(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();  // making and tearing down the engine are not part of the load
        auto engine = std::make_unique<platform::Engine>();
        state.ResumeTiming();
        if (!engine->library().AddScene("Grid", text).ok() || !engine->LoadScene("Grid").ok()) {
            state.SkipWithError("the grid scene does not load");
            return;
        }
        platform::PhysicsWorld::Of(*engine).Simulate(platform::Engine::kPhysicsStep);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadAndFirstStep)
    ->RangeMultiplier(2)
    ->Range(12500, static_cast<long long>(platform::kMaxSceneObjects))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
