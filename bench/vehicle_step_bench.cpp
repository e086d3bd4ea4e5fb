// The cost of driving: physics steps of the test road (assets/scenes/VehicleTest.json) with buses
// driving round in circles on it, each on four wheels that look for the road every step. The
// result is shown against the 16.7 ms frame of a phone running at 60 frames a second, which runs
// five sixths of a physics step on average (50 steps a second).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/engine.h"
#include "setup/game_setup.h"
#include "vehicle/vehicle.h"

namespace {

void BM_VehicleSteps(benchmark::State& state) {
    SetUpGame();
    const auto buses = static_cast<int>(state.range(0));
    platform::Engine engine;
    if (!engine.LoadScene("VehicleTest")) {
        state.SkipWithError("the test road did not load");
        return;
    }
    engine.SetFrameDuration(platform::Engine::kPhysicsStep);  // one physics step a frame
    platform::SceneObject& first = *engine.Find("/Bus");
    for (int i = 1; i < buses; ++i) {
        platform::SceneObject& copy = engine.Copy(first);
        copy.SetName("Bus" + std::to_string(i));
        copy.transform().SetPosition(first.transform().position() +
                                     glm::vec3(40.0f * static_cast<float>(i), 0, 0));
    }
    engine.RunFor(2);  // settled on their springs
    for (platform::SceneObject* o : engine.FindAllWithTag("Player")) {
        platform::Vehicle& bus = o->Require<platform::Vehicle>();
        bus.SetThrottle(0.4f);
        bus.SetSteer(1);
        bus.idleConsumption = bus.fullThrottleConsumption = 0;  // round and round, however long it takes
    }
    engine.RunFor(5);  // into their circles

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine.RunFrame();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    const double stepSeconds = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["us_per_step"] = stepSeconds * 1e6;
    state.counters["us_per_bus_step"] = stepSeconds * 1e6 / buses;
    const double frame = 1.0 / 60.0;
    state.counters["share_of_60fps_frame"] = stepSeconds * (frame / platform::Engine::kPhysicsStep) / frame;
    if (platform::Vehicle* v = platform::Vehicle::Current()) state.counters["kmh"] = v->speed();
}
BENCHMARK(BM_VehicleSteps)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
