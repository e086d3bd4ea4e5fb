// The cost of the tween service in a frame: many live tweens on many objects, and the walker's pile
// of turns on one object. The result is shown against the 16.7 ms frame of a phone at 60 fps, and
// per live tween (items per second, ns_per_tween) to set beside other tween libraries.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "allocation_counter.h"
#include "animation/tween.h"
#include "engine/engine.h"
#include "setup/game_setup.h"

namespace {

using platform::SceneObject;
using platform::TweenHandle;

// The ways game code tweens an object, taken in turn.
TweenHandle StartKind(SceneObject& o, int kind, float to, double seconds) {
    switch (kind % 5) {
        case 0:
            return platform::MovePosition(o, {to, 1, -to}, seconds);
        case 1:
            return platform::MoveLocalPosition(o, {-to, 0, to}, seconds);
        case 2:
            return platform::MoveLocalPositionAxis(o, platform::Axis::Z, to, seconds);
        case 3:
            return platform::Rotate(o, {0, 40 * to, 0}, seconds);
        default:
            return platform::RotateLocal(o, {10, -30 * to, 0}, seconds);
    }
}

// A tween that starts the next one of its kind when it ends, so the count stays level and the
// frames include completions and reused storage.
void KeepGoing(SceneObject& o, int kind, int round) {
    const double seconds = 0.5 + 0.25 * ((kind + round) % 8);
    StartKind(o, kind, static_cast<float>((round % 7) - 3), seconds).OnComplete([&o, kind, round] {
        KeepGoing(o, kind, round + 1);
    });
}

// The time and allocations of the frames since start and allocations_before, with running tweens
// live in each frame; every live tween advanced in a frame counts as an item.
void Report(benchmark::State& state, std::chrono::steady_clock::time_point start,
            long long allocations_before, std::size_t running) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const long long allocated = bench::allocations - allocations_before;  // before the counters allocate
    const double frames = static_cast<double>(state.iterations());
    const double frameSeconds = elapsed.count() / frames;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(running));
    state.counters["allocations_per_frame"] = static_cast<double>(allocated) / frames;
    state.counters["ns_per_tween"] = frameSeconds * 1e9 / static_cast<double>(running);
    state.counters["ms_per_frame"] = frameSeconds * 1e3;
    state.counters["share_of_60fps_frame"] = frameSeconds / (1.0 / 60.0);
    state.counters["tweens"] = static_cast<double>(running);
}

// objects objects in groups of ten (a root and nine children), each with tweens_per_object tweens
// of mixed kinds running at all times.
void BM_ManyTweens(benchmark::State& state) {
    SetUpGame();
    const auto objects = static_cast<int>(state.range(0));
    const auto perObject = static_cast<int>(state.range(1));
    platform::Engine engine;
    SceneObject* root = nullptr;
    for (int i = 0; i < objects; ++i) {
        const std::string name = "Object" + std::to_string(i);
        SceneObject& o = i % 10 == 0 ? engine.CreateObject(name) : engine.CreateObject(name, root);
        if (i % 10 == 0) root = &o;
        for (int k = 0; k < perObject; ++k) KeepGoing(o, i + k, k);
    }
    engine.RunFrames(600);  // past the first rounds of completions, into the steady state
    const std::size_t expected = static_cast<std::size_t>(objects) * static_cast<std::size_t>(perObject);
    if (platform::Tweens::Of(engine).running() != expected)
        state.SkipWithError("the tweens did not keep going");

    const long long allocations_before = bench::allocations;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine.RunFrame();
    Report(state, start, allocations_before, platform::Tweens::Of(engine).running());
}
BENCHMARK(BM_ManyTweens)->Args({1000, 10})->Unit(benchmark::kMicrosecond)->UseRealTime();

// The peer libraries' case, for a like-for-like figure: objects objects side by side, each moved to
// its own target by one long tween of every axis with the ease-out curve, none ending.
void BM_MovesLikeThePeers(benchmark::State& state) {
    SetUpGame();
    const auto objects = static_cast<int>(state.range(0));
    platform::Engine engine;
    for (int i = 0; i < objects; ++i) {
        SceneObject& o = engine.CreateObject("Object" + std::to_string(i));
        platform::MovePosition(o, {10, 5, static_cast<float>(i % 7)}, 1e6);
    }
    engine.RunFrames(30);
    const long long allocations_before = bench::allocations;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine.RunFrame();
    Report(state, start, allocations_before, platform::Tweens::Of(engine).running());
}
BENCHMARK(BM_MovesLikeThePeers)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A passenger turned by a fresh tween every frame, each lasting `pile` frames, so that many turns
// are live on the one object at once.
void BM_TurnsOnOneObject(benchmark::State& state) {
    SetUpGame();
    const auto pile = static_cast<int>(state.range(0));
    platform::Engine engine;
    SceneObject& passenger = engine.CreateObject("Passenger");
    const double seconds = pile * engine.frameDuration();
    const auto frame = [&] {
        platform::Rotate(passenger, {0, 120, 0}, seconds);
        engine.RunFrame();
    };
    for (int i = 0; i < 2 * pile; ++i) frame();  // built up, then past the first completions
    if (platform::Tweens::Of(engine).running() + 1 < static_cast<std::size_t>(pile))
        state.SkipWithError("the pile of turns did not build up");

    const long long allocations_before = bench::allocations;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    Report(state, start, allocations_before, platform::Tweens::Of(engine).running());
}
BENCHMARK(BM_TurnsOnOneObject)->Arg(500)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
