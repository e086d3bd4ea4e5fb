// The CPU's share of drawing a frame: gathering the gameplay scene of career level 0 into the 3D
// view's draw list (every live shape and model, the bus's wheels, the shadows, the camera) while
// the bus drives up Main Street. The drawing itself is the GPU's (or the software renderer's)
// and is measured with `citybus scenario ... --window --frames-report` (docs/benchmarks.md).

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/engine.h"
#include "menus/GameModeSelection.h"
#include "profile/Preferences.h"
#include "render/draw_list.h"
#include "render/scene_collector.h"
#include "setup/game_setup.h"
#include "vehicle/vehicle.h"

namespace {

void BM_CollectGameplayScene(benchmark::State& state) {
    SetUpGame();
    platform::Types().ResetAllStatics();
    platform::Engine engine;
    GameModeSelection::mode = 1;
    Preferences::Instance()->Level(0);
    if (!engine.LoadScene("Gameplay")) {
        state.SkipWithError("the gameplay scene does not load");
        return;
    }
    engine.RunFor(5);
    if (platform::Vehicle* bus = platform::Vehicle::ActivePlayerVehicle(engine)) bus->SetThrottle(0.5f);
    render::SceneCollector collector;
    render::DrawList list;
    for (auto _ : state) {
        state.PauseTiming();
        engine.RunFrame();
        state.ResumeTiming();
        collector.Collect(engine, list);
        benchmark::DoNotOptimize(list.instanceCount());
    }
    state.counters["instances"] = static_cast<double>(list.instanceCount());
    state.counters["shadows"] = static_cast<double>(list.shadows().size());
}
BENCHMARK(BM_CollectGameplayScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
