#pragma once
// The commands a scenario line can start with, and the checks that `expect` runs, by name.
//
// Each family of commands lives in its own file with one function that adds its commands to the
// tables; command_families.cpp lists those functions. A service that brings its own commands
// (the ads, the vehicle) adds one file and one line there.

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/scenario_run.h"

namespace scenario {

using CommandFn = std::function<void(ScenarioRun& run, const Args& args)>;

struct Command {
    std::string name;
    std::string usage;  // "frames N", shown when the arguments do not fit
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    CommandFn run;
};

class CommandTable {
public:
    static constexpr std::size_t kAnyCount = std::numeric_limits<std::size_t>::max();

    // what names the table's entries in error lines: "command", "expectation".
    explicit CommandTable(std::string what) : what_(std::move(what)) {}

    void Add(std::string name, std::string usage, std::size_t min_args, std::size_t max_args, CommandFn run);
    const Command* Find(std::string_view name) const;
    const std::vector<Command>& all() const { return commands_; }
    // Run the entry named by the first word with the words after it, once their count fits.
    void Run(ScenarioRun& run, const Args& words) const;

private:
    std::string what_;
    std::vector<Command> commands_;
};

// The tables, filled once by every family of commands.
const CommandTable& Commands();
const CommandTable& Expectations();

}  // namespace scenario
