/*
 * Drives the engine in a window in two ways. Play runs its own loop, which calls PlayFrame, times
 * it and holds the engine's pace against a steady clock. Scenarios leave the loop to the scenario
 * runner and hook into it: prepare installs a frame-end listener on the engine it is given, and
 * the screenshot callback redraws and saves. Either way one player session, one view and one set
 * of frame times last for the whole call.
 */
#include "desktop/windowed_runs.h"

#include <chrono>
#include <ostream>
#include <thread>

#include "desktop/frame_times.h"
#include "desktop/game_view.h"
#include "desktop/player_session.h"
#include "engine/engine.h"
#include "services/ad_service.h"

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr double kRewardedAdSeconds = 5;
constexpr double kInterstitialAdSeconds = 5;

}  // namespace

void ShowAdsAsToAPlayer(platform::Engine& engine) {
    if (auto* ads = engine.service<platform::AdService>()) {
        ads->settings().rewardedSeconds = kRewardedAdSeconds;
        ads->settings().interstitialSeconds = kInterstitialAdSeconds;
    }
}

// Held controls must reach the engine before its frame, and the sounds are gathered after it. On
// the closing event the frame is still finished and shown; only the return value ends the loop.
bool PlayFrame(Window& window, platform::Engine& engine, PlayerSession& player, GameView& view) {
    const bool open = player.HandleEvents(window, engine);
    player.BeforeFrame(engine);
    engine.RunFrame();
    player.AfterFrame(engine, engine.frameDuration());
    view.Draw(engine, player);
    window.Swap();
    return open;
}

int PlayInWindow(Window& window, const scenario::RunOptions& options, const WindowRunOptions& window_options,
                 std::ostream& out) {
    platform::EngineSettings settings;
    settings.store = options.store;
    settings.assets = options.assets;
    settings.seed = options.seed;
    // Declared before the player and the view, so that it outlives them: the session keeps a
    // reference to its log.
    platform::Engine engine(settings);
    // The game opens where a player meets it: the splash, then the menus.
    if (const platform::Status loaded = engine.LoadScene("Splash"); !loaded) {
        out << "error: " << loaded.error() << "\n";
        return 1;
    }
    ShowAdsAsToAPlayer(engine);
    PlayerSession player(input::DefaultSettingsPath(), engine.log());
    GameView view(window, options.assets, engine.log());
    FrameTimes times;
    auto next = Clock::now();
    for (bool open = true; open;) {
        const auto start = Clock::now();
        open = PlayFrame(window, engine, player, view);
        // Taken before the sleep below, so the report counts the work and Swap, not the waiting
        // done here.
        times.Add(MillisecondsSince(start));
        // One engine frame per frame shown: where the display does not hold the pace, the loop does.
        next += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(engine.frameDuration()));
        const auto now = Clock::now();
        // A late frame resets the schedule: with 16 ms frames, one that took 40 ms leaves next 24
        // ms behind, and moving it to now keeps later frames from rushing to catch up.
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
    // The scripts' runs share the window's sound and input, with the default settings: a run
    // plays the same whatever a player has set.
    platform::Log desktop_log;
    desktop_log.SetEcho(true);
    // With an empty path a mute toggled during the run is not written anywhere.
    PlayerSession player({}, desktop_log);
    GameView view(window, options.assets, desktop_log);
    FrameTimes times;
    auto last = Clock::now();
    const auto show = [&](platform::Engine& engine) {
        player.HandleEvents(window, engine);  // a script decides when it ends, not the window
        view.Draw(engine, player, window_options.overlay);
    };
    // The caller's own hook is copied first, since options.prepare is replaced below and must
    // still call it.
    const auto before = options.prepare;
    options.prepare = [&, before](platform::Engine& engine) {
        if (before) before(engine);
        view.NewRun();
        engine.SetFrameEndListener([&show, &window, &times, &last, &player, &engine] {
            player.AfterFrame(engine, engine.frameDuration());
            show(engine);
            // Events were read in show, so the controls set here act on the next engine frame.
            player.BeforeFrame(engine);
            window.Swap();
            times.Add(MillisecondsSince(last));
            last = Clock::now();
        });
        // Restarts the timing, so the gap before this run is not counted as a frame.
        last = Clock::now();
    };
    options.screenshot = [&](platform::Engine& engine, const std::string& name) -> std::string {
        if (window_options.screenshots.empty())
            return "screenshot " + name + ": no --screenshots directory, skipped";
        // The frame is drawn once more, the same as it was shown, and read back before it is shown.
        show(engine);
        const std::filesystem::path file = window_options.screenshots / (name + ".png");
        const std::string failed = window.SaveBackBuffer(file);
        if (failed.empty() && window_options.screenshotTaken) window_options.screenshotTaken(engine, name);
        window.Swap();
        // Keeps the time spent on the screenshot out of the frame times.
        last = Clock::now();
        return failed.empty() ? "screenshot saved: " + file.string()
                              : "error: screenshot " + name + ": " + failed;
    };
    const int failures = scenario::RunScenarioFiles(files, options, out);
    if (window_options.framesReport) times.Report(out);
    return failures;
}

}  // namespace desktop
