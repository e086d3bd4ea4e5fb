/*
 * Looks up a line's first word among the named entries, checks how many words follow it and hands
 * those to the entry's handler. Every mismatch raises a ScriptError before the handler starts.
 */
#include "scenario/command_table.h"

#include "scenario/name_hints.h"

namespace scenario {

void CommandTable::Add(std::string name, std::string usage, std::size_t min_args, std::size_t max_args,
                       CommandFn run) {
    commands_.push_back({std::move(name), std::move(usage), min_args, max_args, std::move(run)});
}

// The pointer leads into the vector, so a later Add may leave it dangling.
const Command* CommandTable::Find(std::string_view name) const {
    for (const Command& c : commands_)
        if (c.name == name) return &c;
    return nullptr;
}

void CommandTable::Run(ScenarioRun& run, const Args& words) const {
    if (words.size() == 0) throw ScriptError(what_ + " missing");
    const Command* command = Find(words.Text(0));
    if (!command) {
        std::vector<std::string> known;
        for (const Command& c : commands_) known.push_back(c.name);
        throw ScriptError("unknown " + what_ + " \"" + words.Text(0) + "\"" +
                          HintFor(words.Text(0), known, kListAll));
    }
    const Args args = words.From(1);
    // Both bounds are inclusive and leave out the name.
    if (args.size() < command->minArgs || args.size() > command->maxArgs)
        throw ScriptError("usage: " + command->usage);
    command->run(run, args);
}

}  // namespace scenario
