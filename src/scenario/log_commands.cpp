// What the game wrote to its log and which outside addresses it opened.

#include <algorithm>

#include "engine/engine.h"
#include "engine/opener.h"
#include "engine/value.h"
#include "scenario/command_table.h"

namespace scenario {

namespace {

// Expected and actual text both go through this one function, so a failure shows the two in the
// same form and they can be compared by eye.
std::string Quoted(const std::string& s) {
    return platform::Value(s).ToText();
}

// Compares whole entries, case and spaces included, so part of a line does not count. The check on
// opened addresses uses it too.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The word "other" holds because the text is meant for a check that did not find its line. The
// empty test must come first, as back() needs at least one entry.
std::string LogSummary(const std::vector<std::string>& lines) {
    if (lines.empty()) return "an empty log";
    return std::to_string(lines.size()) + " other lines, the last " + Quoted(lines.back());
}

std::string OpenedSummary(const std::vector<std::string>& opened) {
    if (opened.empty()) return "nothing opened";
    std::string text;
    // The separator depends on text being empty, so the first address gets none: two addresses
    // give "A", "B".
    for (const std::string& address : opened) text += (text.empty() ? "" : ", ") + Quoted(address);
    return text;
}

}  // namespace

void AddLogCommands(CommandTable& commands, CommandTable& expectations) {
    commands.Add("log-clear", "log-clear", 0, 0,
                 [](ScenarioRun& run, const Args&) { run.engine().log().Clear(); });

    expectations.Add("log", "expect log \"LINE\"", 1, 1, [](ScenarioRun& run, const Args& args) {
        const auto& lines = run.engine().log().Lines();
        run.Expect(HasLine(lines, args.Text(0)), "log line " + Quoted(args.Text(0)), LogSummary(lines));
    });
    expectations.Add("no-log", "expect no-log \"LINE\"", 1, 1, [](ScenarioRun& run, const Args& args) {
        // An empty log passes. After log-clear, only lines written since then can make this fail.
        run.Expect(!HasLine(run.engine().log().Lines(), args.Text(0)), "no log line " + Quoted(args.Text(0)),
                   "that line");
    });
    expectations.Add("opened", "expect opened \"ADDRESS\"", 1, 1, [](ScenarioRun& run, const Args& args) {
        const auto& opened = run.opener().opened;
        run.Expect(HasLine(opened, args.Text(0)), "opened " + Quoted(args.Text(0)), OpenedSummary(opened));
    });
    expectations.Add(
        "opened-containing", "expect opened-containing \"TEXT\"", 1, 1,
        [](ScenarioRun& run, const Args& args) {
            const auto& opened = run.opener().opened;
            // With nothing opened, any_of is false and the check fails, even for an empty TEXT,
            // which would match whatever address is there.
            const bool found = std::any_of(opened.begin(), opened.end(), [&](const std::string& a) {
                return a.find(args.Text(0)) != std::string::npos;
            });
            run.Expect(found, "an opened address containing " + Quoted(args.Text(0)), OpenedSummary(opened));
        });
}

}  // namespace scenario
