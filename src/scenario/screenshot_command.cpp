// `screenshot NAME`: a picture of the game as it is now, saved by the window the scenario runs in;
// a headless run logs that it skips it, so the same script runs either way.

#include "engine/engine.h"
#include "scenario/command_table.h"

namespace scenario {

void AddScreenshotCommand(CommandTable& commands, CommandTable&) {
    commands.Add("screenshot", "screenshot NAME", 1, 1, [](ScenarioRun& run, const Args& args) {
        const std::string& name = args.Text(0);
        // A plain file name: the picture lands in the screenshot directory and nowhere else.
        if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
            throw ScriptError("a screenshot's name is a plain file name, got \"" + name + "\"");
        const auto& take = run.options().screenshot;
        run.engine().log().Write(take ? take(run.engine(), name)
                                      : "screenshot " + name + ": no window, skipped");
    });
}

}  // namespace scenario
