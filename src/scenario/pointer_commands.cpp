// The pointer as the player moves it: its position on the screen, in pixels, as the engine reads
// it for drag controls such as the showroom's.

#include <cmath>
#include <glm/glm.hpp>
#include <limits>

#include "engine/engine.h"
#include "scenario/command_table.h"

namespace scenario {

namespace {

float PixelAt(const Args& args, std::size_t i) {
    const double d = args.Number(i);
    if (std::fabs(d) > std::numeric_limits<float>::max())
        throw ScriptError("a pointer position is a float, from -3.402823e+38 to 3.402823e+38, got " +
                          args.Text(i));
    return static_cast<float>(d);
}

}  // namespace

void AddPointerCommands(CommandTable& commands, CommandTable&) {
    commands.Add("pointer", "pointer X Y", 2, 2, [](ScenarioRun& run, const Args& args) {
        run.engine().SetPointerPosition(glm::vec2(PixelAt(args, 0), PixelAt(args, 1)));
    });
}

}  // namespace scenario
