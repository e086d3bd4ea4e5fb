// The cost of a frame of real play: the gameplay scene in career mode on level 0, at 60 frames a
// second, while the bus drives up Main Street at full throttle and while the passengers walk to
// its door; and the speed of the whole headless demo against the clock.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "allocation_counter.h"
#include "engine/engine.h"
#include "gameplay_start.h"
#include "scenario/runner.h"
#include "setup/game_setup.h"
#include "ui/widgets.h"
#include "vehicle/vehicle.h"

namespace {

using Clock = std::chrono::steady_clock;

// The player's bus with its pedal held down, or nullptr.
platform::Vehicle* FloorIt(platform::Engine& engine) {
    platform::Vehicle* bus = platform::Vehicle::ActivePlayerVehicle(engine);
    if (bus) bus->SetThrottle(1);
    return bus;
}

bool Press(platform::Engine& engine, const std::string& path) {
    platform::SceneObject* object = engine.Find(path);
    platform::Button* button = object ? object->Get<platform::Button>() : nullptr;
    return button && button->Press().empty();
}

// Frames run and timed, with what they allocated.
struct Measured {
    double seconds = 0;
    long long frames = 0;
    long long allocations = 0;

    // Not inlined, so that a profiler can collect only inside it.
    [[gnu::noinline]] void Run(platform::Engine& engine, double game_seconds) {
        const long long before = bench::allocations;
        const long long first = engine.frameCount();
        const auto start = Clock::now();
        engine.RunFor(game_seconds);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        allocations += bench::allocations - before;
        frames += engine.frameCount() - first;
    }

    void Report(benchmark::State& state) const {
        const double n = static_cast<double>(frames);
        state.counters["us_per_frame"] = seconds / n * 1e6;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / n;
        state.counters["share_of_60fps_frame"] = seconds / n / (1.0 / 60.0);
    }
};

// Each iteration is one drive from the start line: the frames from a sixth of a second in, once the
// first-frame handlers are done, until the bus nears the pick-up stop 7 s later.
void BM_GameplayDriving(benchmark::State& state) {
    Measured measured;
    for (auto _ : state) {
        auto engine = StartCareerLevel();
        if (!engine || !FloorIt(*engine)) {
            state.SkipWithError("no gameplay scene with a player bus");
            return;
        }
        engine->RunFrames(9);
        const double before = measured.seconds;
        measured.Run(*engine, 7.0);
        state.SetIterationTime(measured.seconds - before);
    }
    measured.Report(state);
}
BENCHMARK(BM_GameplayDriving)->Unit(benchmark::kMillisecond)->UseManualTime();

// Each iteration is one boarding: the bus drives into the pick-up stop (not timed), the door is
// opened, and the frames from 2.5 s to 9.5 s after the press are timed, while the three passengers
// walk to the door and are taken in.
void BM_GameplayBoarding(benchmark::State& state) {
    Measured measured;
    for (auto _ : state) {
        auto engine = StartCareerLevel();
        platform::Vehicle* bus = engine ? FloorIt(*engine) : nullptr;
        if (!bus) {
            state.SkipWithError("no gameplay scene with a player bus");
            return;
        }
        engine->RunFor(8.0);
        bus->SetThrottle(0);
        if (!Press(*engine, "/HUD/OpenDoorButton")) {
            state.SkipWithError("the bus did not stop at the pick-up zone");
            return;
        }
        engine->RunFor(2.5);
        const double before = measured.seconds;
        measured.Run(*engine, 7.0);
        state.SetIterationTime(measured.seconds - before);
    }
    measured.Report(state);
}
BENCHMARK(BM_GameplayBoarding)->Unit(benchmark::kMillisecond)->UseManualTime();

// Sums the game time the demo plays, frame by frame.
class PlayedTime : public platform::EngineService {
public:
    PlayedTime(const platform::Engine& engine, double& total) : engine_(engine), total_(total) {}
    void Advance(double) override { total_ += engine_.frameDuration(); }

private:
    const platform::Engine& engine_;
    double& total_;
};

// The headless demo (`citybus demo` without its process start-up), printing to nowhere: game time
// played over the time it took to play.
void BM_HeadlessDemo(benchmark::State& state) {
    SetUpGame();
    double played = 0;
    scenario::RunOptions options;
    options.verbose = true;
    options.prepare = [&played](platform::Engine& engine) {
        engine.AddService(std::make_unique<PlayedTime>(engine, played));
    };
    double wall = 0;
    for (auto _ : state) {
        std::ostringstream out;
        const auto start = Clock::now();
        const int failures = scenario::RunScenarioFiles({options.assets / "demo.scenario"}, options, out);
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        if (failures != 0) {
            state.SkipWithError("the demo failed");
            return;
        }
    }
    state.counters["game_seconds"] = played / static_cast<double>(state.iterations());
    state.counters["times_real_time"] = played / wall;
}
BENCHMARK(BM_HeadlessDemo)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
