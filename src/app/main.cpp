// citybus: the game's command line. `citybus` alone opens the game's window (where there is no
// display it says so and runs the headless demo); `citybus scenario FILE...` runs scripted
// play-throughs, headless or in a window; `citybus check [SCENE...]` lists the broken limits of
// scene data; `citybus demo` runs the headless demo.

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "app/type_listing.h"
#include "base/log.h"
#include "desktop/window.h"
#include "desktop/windowed_runs.h"
#include "scenario/runner.h"
#include "scenario/scene_check.h"
#include "setup/game_setup.h"
#include "store/store.h"

namespace {

// The player's profile file when one is named, else nothing: a fresh run in memory. Every line of
// the store goes to stderr as it is written: a save that fails during play says so too.
std::unique_ptr<platform::KeyValueStore> OpenProfile(const std::string& profile) {
    if (profile.empty()) return nullptr;
    auto store_log = std::make_shared<platform::Log>();
    store_log->SetEcho(true);
    return platform::OpenFileStore(profile, store_log);
}

// The demo is a scripted play-through: it starts from a fresh profile so it never touches the
// player's own coins and progress, unless a profile file is named on the command line.
int RunDemo(scenario::RunOptions options, const std::string& profile) {
    options.verbose = true;
    const auto store = OpenProfile(profile);
    options.store = store.get();
    return scenario::RunScenarioFiles({options.assets / "demo.scenario"}, options, std::cout);
}

constexpr glm::ivec2 kWindowSize{1280, 720};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"citybus: a city-bus driving game"};
    app.fallthrough();
    std::string profile;
    app.add_option("--profile", profile,
                   "A profile file to play on (the player's own is " + platform::DefaultStorePath().string() +
                       "); the demo uses a fresh one otherwise");

    scenario::RunOptions options;
    std::string assets = options.assets.string();
    const auto add_run_options = [&](CLI::App& command) {
        command.add_option("--assets", assets, "Where scenes/ and templates/ are found")->default_str(assets);
        command.add_option("--seed", options.seed, "Seed of the game's random numbers");
    };

    CLI::App& scenario_command =
        *app.add_subcommand("scenario", "Run scenario files, headless or in a window");
    std::vector<std::filesystem::path> files;
    scenario_command.add_option("FILE", files, "Scenario files")->required();
    scenario_command.add_flag("--verbose", options.verbose, "Echo each command and every log line");
    bool windowed = false;
    desktop::WindowRunOptions window_options;
    std::string screenshots;
    scenario_command.add_flag("--window", windowed,
                              "Run in a window (SDL_VIDEODRIVER=offscreen needs no display)");
    scenario_command.add_option("--screenshots", screenshots,
                                "Where the screenshot command saves its pictures");
    scenario_command.add_flag("--frames-report", window_options.framesReport,
                              "Print frame-time statistics at the end of a windowed run");
    add_run_options(scenario_command);
    app.add_flag("--frames-report", window_options.framesReport,
                 "Print frame-time statistics when the game closes");

    CLI::App& types_command = *app.add_subcommand("types", "List the component types scenes may use");
    std::string type_name;
    types_command.add_option("NAME", type_name, "Only this type");

    CLI::App& check_command = *app.add_subcommand("check", "List every broken limit of scene data");
    std::vector<std::string> check_scenes;
    check_command.add_option("SCENE", check_scenes, "Scene names (every scene of the assets by default)");
    check_command.add_option("--assets", assets, "Where scenes/ and templates/ are found")
        ->default_str(assets);

    CLI::App& demo_command = *app.add_subcommand("demo", "Run the headless demo");
    add_run_options(demo_command);
    app.require_subcommand(0, 1);

    CLI11_PARSE(app, argc, argv);
    SetUpGame();
    options.assets = assets;

    window_options.screenshots = screenshots;

    if (types_command) return ListTypes(type_name, std::cout) ? 0 : 1;
    if (check_command) return scenario::CheckScenes(check_scenes, options.assets, std::cout) == 0 ? 0 : 1;
    if (scenario_command && !windowed)
        return scenario::RunScenarioFiles(files, options, std::cout) == 0 ? 0 : 1;
    if (demo_command) return RunDemo(options, profile) == 0 ? 0 : 1;
    try {
        desktop::Window window(
            "citybus", kWindowSize,
            scenario_command ? desktop::Surface::DisplayOrOffscreen : desktop::Surface::Display);
        if (scenario_command)
            return desktop::RunScenariosInWindow(window, files, options, window_options, std::cout) == 0 ? 0
                                                                                                         : 1;
        const auto store = OpenProfile(profile);
        options.store = store.get();
        return desktop::PlayInWindow(window, options, window_options, std::cout);
    } catch (const desktop::NoWindow& e) {
        if (scenario_command) {
            std::cerr << "citybus: " << e.what() << "\n";
            return 1;
        }
        std::cerr << "citybus: " << e.what() << "; running the headless demo instead\n";
        return RunDemo(options, profile) == 0 ? 0 : 1;
    }
}
