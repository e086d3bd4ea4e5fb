// The cost of one frame of the engine core: a scene of live objects, some with per-frame handlers,
// and timed routines that loop on short waits. The result is shown against the 16.7 ms frame of a
// phone running at 60 frames a second.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/engine.h"
#include "engine/scheduler.h"
#include "setup/game_setup.h"

namespace {

// Turns its object a little every frame.
class Spinner : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<Spinner>&) {}

protected:
    void OnFrame() override { object().transform().Turn({0, 1, 0}); }
};

// Loops on short waits from its first frame on, counting its resumes.
class Waiter : public platform::Component {
public:
    float pause = 0.05f;
    static long long resumes;

    static void Describe(platform::TypeBuilder<Waiter>& t) { t.Field("pause", &Waiter::pause); }

protected:
    void OnFirstFrame() override { StartRoutine(Loop()); }

private:
    platform::Routine Loop() {
        for (;;) {
            co_await platform::Wait(pause);
            ++resumes;
        }
    }
};
long long Waiter::resumes = 0;

// Carries no handlers of its own: after one call of each default the passes leave it out.
class Idle : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<Idle>&) {}
};

// objects live objects in groups of ten (a root and nine children); routines of them run a
// waiting routine and as many again turn every frame; the rest are idle.
void BM_EngineFrame(benchmark::State& state) {
    SetUpGame();
    platform::Types().Add<Spinner>("BenchSpinner");
    platform::Types().Add<Waiter>("BenchWaiter");
    platform::Types().Add<Idle>("BenchIdle");

    const auto objects = static_cast<int>(state.range(0));
    const auto routines = static_cast<int>(state.range(1));
    platform::Engine engine;
    platform::SceneObject* root = nullptr;
    for (int i = 0; i < objects; ++i) {
        const std::string name = "Object" + std::to_string(i);
        platform::SceneObject& o = i % 10 == 0 ? engine.CreateObject(name) : engine.CreateObject(name, root);
        if (i % 10 == 0) root = &o;
        if (i < routines)
            o.Add<Waiter>().pause = 0.02f + 0.01f * static_cast<float>(i % 8);
        else if (i < 2 * routines)
            o.Add<Spinner>();
        else
            o.Add<Idle>();
    }
    engine.RunFrame();  // the first frame starts the routines
    if (engine.scheduler().waitingRoutines() != static_cast<std::size_t>(routines))
        state.SkipWithError("the routines did not start");

    Waiter::resumes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine.RunFrame();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    const double frames = static_cast<double>(state.iterations());
    const double frameSeconds = elapsed.count() / frames;
    state.counters["ms_per_frame"] = frameSeconds * 1e3;
    state.counters["share_of_60fps_frame"] = frameSeconds / (1.0 / 60.0);
    state.counters["resumes_per_frame"] = static_cast<double>(Waiter::resumes) / frames;
    state.counters["objects"] = static_cast<double>(engine.objectCount());
}
BENCHMARK(BM_EngineFrame)->Args({2000, 500})->Args({500, 100})->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
