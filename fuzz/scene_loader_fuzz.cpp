// Scene data from anywhere: the text is read as a scene of the game's own types, loaded into an
// engine and played for a few frames. Nothing it holds may crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "setup/game_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool set_up = (SetUpGame(), true);
    (void)set_up;
    platform::Engine engine;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!engine.library().AddScene("Fuzzed", text).ok()) return 0;
    if (!engine.LoadScene("Fuzzed").ok()) return 0;
    engine.RunFrames(3);
    return 0;
}
