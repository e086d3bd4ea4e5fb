#pragma once
// The limits a scene's data must hold for the game to play it through, beyond its format
// (docs/scene-limits.md): tables that cover every level and every bus, the components the game asks
// objects for, the managers that level objects reach. A scene past a limit still loads and plays;
// the game logs one error where it runs into the case. The designer's check lists every broken
// limit at once, in the words of those errors (the same text functions make both).

#include <memory>
#include <string>
#include <vector>

namespace platform {
class SceneObject;
}

namespace scenario {

struct LimitBreak {
    std::string object;     // the path of the object that carries the component
    std::string component;  // its type
    std::string field;      // into lists and records, "LevelThings[2].DropDelay"; empty for the component
    std::string problem;
};

// Every broken limit of a scene's objects (read, not yet adopted into an engine), in scene order.
std::vector<LimitBreak> BrokenLimits(const std::vector<std::shared_ptr<platform::SceneObject>>& roots);

}  // namespace scenario
