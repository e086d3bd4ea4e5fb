// Scene data from anywhere: the text is read as a scene of the game's own types, checked against
// the scene limits as `citybus check` does, loaded into an engine and played for a few frames.
// Nothing it holds may crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "engine/type_registry.h"
#include "scenario/scene_check.h"
#include "setup/game_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool set_up = (SetUpGame(), true);
    (void)set_up;
    // A fresh run for each input, as the game starts one: what one input leaves in the statics
    // never decides what the next does, so a crashing input crashes again on its own.
    platform::Types().ResetAllStatics();
    platform::Engine engine;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!engine.library().AddScene("Fuzzed", text).ok()) return 0;
    std::ostringstream checked;
    scenario::CheckScene(engine.library(), "Fuzzed", checked);
    if (!engine.LoadScene("Fuzzed").ok()) return 0;
    engine.RunFrames(3);
    return 0;
}
