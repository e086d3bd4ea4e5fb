#pragma once
// The game in its desktop window: played from a fresh run, or a scenario run frame by frame in
// the window on the engine's own deterministic clock, with screenshots and a frame report.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "desktop/game_view.h"
#include "desktop/player_session.h"
#include "desktop/window.h"
#include "scenario/runner.h"

namespace desktop {

struct WindowRunOptions {
    // Where `screenshot NAME` saves NAME.png; empty: the command logs that it has nowhere to save.
    std::filesystem::path screenshots;
    // Print the frame-time statistics at the end.
    bool framesReport = false;
    // Draw the widgets over the 3D view; off, the window shows the city alone.
    bool overlay = true;
    // Told after each saved screenshot, while the engine still stands at the frame it shows.
    std::function<void(platform::Engine& engine, const std::string& name)> screenshotTaken;
};

// The simulated ads last as long as a player watches them (the service's defaults suit scripts that
// skip through them).
void ShowAdsAsToAPlayer(platform::Engine& engine);

// One frame of play as the window runs it: the player's events, their controls, the engine's frame,
// its sounds, and its picture drawn and shown. Returns false once the window is closed.
bool PlayFrame(Window& window, platform::Engine& engine, PlayerSession& player, GameView& view);

// The gameplay scene at career level 1 of a fresh run (or the given profile), one engine frame per
// picture shown, until the window is closed. Returns the exit code.
int PlayInWindow(Window& window, const scenario::RunOptions& options, const WindowRunOptions& window_options,
                 std::ostream& out);

// The scenario files run as headless, each engine frame drawn and shown once it is over. Returns
// the number of failures.
int RunScenariosInWindow(Window& window, const std::vector<std::filesystem::path>& files,
                         scenario::RunOptions options, const WindowRunOptions& window_options,
                         std::ostream& out);

}  // namespace desktop
