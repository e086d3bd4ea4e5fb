// Every family of scenario commands, each in its own file. A service that brings its own
// commands adds its file and one line here.

#include "scenario/command_table.h"

namespace scenario {

// Declared here instead of in a header, so each signature has to match the definition in the
// family's own file; a mismatch in the parameters shows up only when linking.
void AddEngineCommands(CommandTable& commands, CommandTable& expectations);
void AddCallCommands(CommandTable& commands, CommandTable& expectations);
void AddFieldCommands(CommandTable& commands, CommandTable& expectations);
void AddWidgetCommands(CommandTable& commands, CommandTable& expectations);
void AddObjectCommands(CommandTable& commands, CommandTable& expectations);
void AddProfileCommands(CommandTable& commands, CommandTable& expectations);
void AddLogCommands(CommandTable& commands, CommandTable& expectations);
void AddPrintCommand(CommandTable& commands, CommandTable& expectations);
void AddAdsCommands(CommandTable& commands, CommandTable& expectations);
void AddMinimapCommands(CommandTable& commands, CommandTable& expectations);
void AddTimelineCommands(CommandTable& commands, CommandTable& expectations);
void AddPhysicsCommands(CommandTable& commands, CommandTable& expectations);
void AddVehicleCommands(CommandTable& commands, CommandTable& expectations);
void AddPoseCommands(CommandTable& commands, CommandTable& expectations);
void AddPointerCommands(CommandTable& commands, CommandTable& expectations);
void AddScreenshotCommand(CommandTable& commands, CommandTable& expectations);

namespace {

// Fills both tables in its constructor and ties them together through the "expect" command. That
// command's handler keeps a pointer to this object, so a Tables must stay where it was built: a
// copy's "expect" would still run the checks of the original.
struct Tables {
    CommandTable commands{"command"};
    CommandTable expectations{"expectation"};

    Tables() {
        // The braced list needs one common function pointer type, hence the same two parameters
        // for every family, even one that leaves a table alone. The order matters if two families
        // add the same name, since Find returns the earlier entry.
        for (auto add : {AddEngineCommands, AddCallCommands, AddFieldCommands, AddWidgetCommands,
                         AddObjectCommands, AddProfileCommands, AddLogCommands, AddPrintCommand,
                         AddPoseCommands, AddPhysicsCommands, AddVehicleCommands, AddTimelineCommands,
                         AddAdsCommands, AddMinimapCommands, AddPointerCommands, AddScreenshotCommand})
            add(commands, expectations);
        // Run strips the word it matched, so "expect scene NAME" hands "scene NAME" to the
        // expectations table, which looks up "scene" and checks the count of what remains.
        commands.Add("expect", "expect WHAT ...", 1, CommandTable::kAnyCount,
                     [this](ScenarioRun& run, const Args& args) { expectations.Run(run, args); });
    }
};

// Constructed in place on the first call, so the tables do not depend on the order in which
// globals of different files are initialised, and they are const from then on.
const Tables& TheTables() {
    static const Tables tables;
    return tables;
}

}  // namespace

const CommandTable& Commands() {
    return TheTables().commands;
}
const CommandTable& Expectations() {
    return TheTables().expectations;
}

}  // namespace scenario
