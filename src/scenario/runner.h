#pragma once
// Scripted play-throughs, headless: each scenario runs in a fresh engine with an empty in-memory
// store (unless a store is given) and a recording address opener. Every failing expectation and
// every script error is printed with its file and line; the last line printed is
// "N passed, N failed" over all scenarios. The commands are described in docs/scenarios.md.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace platform {
class Engine;
class KeyValueStore;
}  // namespace platform

namespace scenario {

struct RunOptions {
    // Where scenes/ and templates/ are found.
    std::filesystem::path assets = CITYBUS_ASSETS_DIR;
    unsigned long long seed = 1;
    // Echo each command as "> command" and each new log line as "log: LINE".
    bool verbose = false;
    // The store every scenario shares (the demo's profile file); none: a fresh empty memory store each.
    platform::KeyValueStore* store = nullptr;
    // Runs on each fresh engine before the script, e.g. to add scenes from JSON text in tests.
    std::function<void(platform::Engine&)> prepare;
    // Takes a picture of the game for `screenshot NAME` and returns the log line that says where it
    // went or why not. None: a headless run, where the command only logs that it is skipped.
    std::function<std::string(platform::Engine&, const std::string& name)> screenshot;
};

// A script and the name its lines are reported under.
struct ScenarioSource {
    std::string name;
    std::string text;
};

// Run each scenario in turn, print the summary line, and return the number of failures
// (failed expectations plus script errors).
int RunScenarios(const std::vector<ScenarioSource>& scenarios, const RunOptions& options, std::ostream& out);
// The same for script files; a path that is not a readable regular file (missing, a directory, a
// device) counts as one failure.
int RunScenarioFiles(const std::vector<std::filesystem::path>& files, const RunOptions& options,
                     std::ostream& out);

}  // namespace scenario
