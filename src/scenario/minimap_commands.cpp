// The minimap as a script checks it: which objects have a marker.

#include "scenario/command_table.h"
#include "scenario/paths.h"
#include "services/minimap.h"

namespace scenario {

void AddMinimapCommands(CommandTable&, CommandTable& expectations) {
    expectations.Add("marker", "expect marker PATH true|false", 2, 2, [](ScenarioRun& run, const Args& args) {
        const platform::SceneObject& object = ResolveObject(run.engine(), args.Text(0));
        const bool expected = args.Bool(1);
        const bool actual = platform::Minimap::Of(run.engine()).HasMarker(object);
        run.Expect(actual == expected, "marker " + args.Text(0) + " " + (expected ? "true" : "false"),
                   actual ? "true" : "false");
    });
}

}  // namespace scenario
