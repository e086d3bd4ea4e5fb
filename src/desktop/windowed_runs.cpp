#include "desktop/windowed_runs.h"

#include <backends/imgui_impl_sdl.h>

#include <chrono>
#include <ostream>
#include <thread>

#include "desktop/frame_times.h"
#include "desktop/game_view.h"
#include "engine/engine.h"
#include "menus/GameModeSelection.h"
#include "profile/Preferences.h"

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The window's own events: closing it, F11 for full screen. Returns false once it is closed.
bool HandleWindowEvent(Window& window, const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (event.type == SDL_QUIT) return false;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat)
        window.ToggleFullscreen();
    return true;
}

constexpr int kCareerMode = 1;

}  // namespace

int PlayInWindow(Window& window, const scenario::RunOptions& options, const WindowRunOptions& window_options,
                 std::ostream& out) {
    platform::EngineSettings settings;
    settings.store = options.store;
    settings.assets = options.assets;
    settings.seed = options.seed;
    platform::Engine engine(settings);
    // Until the menus come first, the window opens on a career trip from the stored level.
    GameModeSelection::mode = kCareerMode;
    if (!options.store) Preferences::Instance()->Level(0);
    if (const platform::Status loaded = engine.LoadScene("Gameplay"); !loaded) {
        out << "error: " << loaded.error() << "\n";
        return 1;
    }
    GameView view(window, options.assets);
    FrameTimes times;
    auto next = Clock::now();
    for (bool open = true; open;) {
        const auto start = Clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            open = HandleWindowEvent(window, event) && open;
            // The player's keys, mouse, controller and touches go on to the game here, each event
            // through input::DesktopInput::Handle(event, engine, window.drawableSize()).
        }
        // Once per frame, before the engine's frame: input::DesktopInput::Apply(engine).
        engine.RunFrame();
        // Once per frame, after it: audio::SoundOutput::Update(engine, engine.frameDuration()).
        view.Draw(engine);
        window.Swap();
        times.Add(MillisecondsSince(start));
        // One engine frame per frame shown: where the display does not hold the pace, the loop does.
        next += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(engine.frameDuration()));
        const auto now = Clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else
            next = now;
    }
    if (window_options.framesReport) times.Report(out);
    return 0;
}

int RunScenariosInWindow(Window& window, const std::vector<std::filesystem::path>& files,
                         scenario::RunOptions options, const WindowRunOptions& window_options,
                         std::ostream& out) {
    GameView view(window, options.assets);
    FrameTimes times;
    auto last = Clock::now();
    const auto show = [&](platform::Engine& engine) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) HandleWindowEvent(window, event);  // a script decides when it ends
        view.Draw(engine);
    };
    const auto before = options.prepare;
    options.prepare = [&, before](platform::Engine& engine) {
        if (before) before(engine);
        view.NewRun();
        engine.SetFrameEndListener([&show, &window, &times, &last, &engine] {
            show(engine);
            window.Swap();
            times.Add(MillisecondsSince(last));
            last = Clock::now();
        });
        last = Clock::now();
    };
    options.screenshot = [&](platform::Engine& engine, const std::string& name) -> std::string {
        if (window_options.screenshots.empty())
            return "screenshot " + name + ": no --screenshots directory, skipped";
        // The frame is drawn once more, the same as it was shown, and read back before it is shown.
        show(engine);
        const std::filesystem::path file = window_options.screenshots / (name + ".png");
        const std::string failed = window.SaveBackBuffer(file);
        window.Swap();
        last = Clock::now();
        return failed.empty() ? "screenshot saved: " + file.string()
                              : "error: screenshot " + name + ": " + failed;
    };
    const int failures = scenario::RunScenarioFiles(files, options, out);
    if (window_options.framesReport) times.Report(out);
    return failures;
}

}  // namespace desktop
