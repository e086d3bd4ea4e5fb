#include "scenario/runner.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "scenario/scenario_run.h"
#include "setup/game_setup.h"

namespace scenario {

namespace {

void RunOne(const ScenarioSource& source, const RunOptions& options, std::ostream& out, Tally& tally) {
    ScenarioRun run(source.name, options, out, tally);
    run.Run(ParseScript(source.text));
}

int Finish(const Tally& tally, std::ostream& out) {
    out << tally.passed << " passed, " << tally.failed << " failed" << std::endl;
    return tally.failed;
}

}  // namespace

int RunScenarios(const std::vector<ScenarioSource>& scenarios, const RunOptions& options, std::ostream& out) {
    SetUpGame();
    Tally tally;
    for (const ScenarioSource& source : scenarios) RunOne(source, options, out, tally);
    return Finish(tally, out);
}

int RunScenarioFiles(const std::vector<std::filesystem::path>& files, const RunOptions& options,
                     std::ostream& out) {
    SetUpGame();
    Tally tally;
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            out << "error: " << file.string() << ": cannot be read\n";
            ++tally.failed;
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        RunOne({file.string(), text.str()}, options, out, tally);
    }
    return Finish(tally, out);
}

}  // namespace scenario
