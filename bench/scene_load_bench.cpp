// The cost of loading the gameplay scene (assets/scenes/Gameplay.json): reading its objects,
// creating its components and running their creation handlers. The first load of a process reads
// and parses the file; later loads reuse what was read, and are timed apart.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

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

// A copy of the game's scenes and templates, whose files can be marked as changed.
class AssetsCopy {
public:
    AssetsCopy()
        : root_(std::filesystem::temp_directory_path() / ("citybus-load-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(root_);
        for (const char* folder : {"scenes", "templates"})
            std::filesystem::copy(
                std::filesystem::path(CITYBUS_ASSETS_DIR) / folder, root_ / folder,
                std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    ~AssetsCopy() { std::filesystem::remove_all(root_); }
    const std::filesystem::path& root() const { return root_; }
    // Every file a second later than before: read again at its next load, as by a fresh process.
    void Touch() {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
            if (entry.is_regular_file())
                std::filesystem::last_write_time(entry.path(),
                                                 entry.last_write_time() + std::chrono::seconds(1));
    }

private:
    std::filesystem::path root_;
};

// The first load of a process: a fresh engine for each, and every file read and parsed again.
void BM_FirstGameplayLoad(benchmark::State& state) {
    SetUpGame();
    AssetsCopy assets;
    std::chrono::duration<double> elapsed{};
    for (auto _ : state) {
        assets.Touch();
        platform::Engine engine({.assets = assets.root()});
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
