/*
 * Runs scenarios one after another and adds their results up in one tally, whose failure count is
 * the return value. Both entry points set the game up once, before the first engine is made, then
 * give each script a ScenarioRun of its own. They differ in where the text comes from: handed over
 * in memory, or read from disk, where a file that cannot be read is reported and counted without
 * stopping the rest.
 */
#include "scenario/runner.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include "base/result.h"
#include "scenario/scenario_run.h"
#include "setup/game_setup.h"

namespace scenario {

namespace {

// The run and the engine it owns are destroyed on return, before the next scenario starts; the
// tally carries over.
void RunOne(const ScenarioSource& source, const RunOptions& options, std::ostream& out, Tally& tally) {
    ScenarioRun run(source.name, options, out, tally);
    run.Run(ParseScript(source.text));
}

// The text of the script in file, or why there is none. Only a regular file is read: a directory
// opens and reads as nothing, and a device or a pipe may never end.
platform::Result<std::string> ReadScript(const std::filesystem::path& file) {
    using Read = platform::Result<std::string>;
    std::error_code ec;
    // With an error code, status does not throw. A path that does not exist passes both tests
    // below and fails at the open.
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (std::filesystem::is_directory(status)) return Read::Fail("cannot be read: it is a directory");
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return Read::Fail("cannot be read: it is not a regular file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return Read::Fail("cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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
        const platform::Result<std::string> script = ReadScript(file);
        if (!script) {
            out << "error: " << file.string() << ": " << script.error() << '\n';
            ++tally.failed;
            continue;
        }
        RunOne({file.string(), script.value()}, options, out, tally);
    }
    return Finish(tally, out);
}

}  // namespace scenario
