/*
 * Builds scenes from the library's data and prints what BrokenLimits finds in them, without
 * running a script. The count returned for a scene equals the lines printed for it, and
 * CheckScenes adds these up for its summary and return value. An unknown name or a failed build
 * therefore counts as one.
 */
#include "scenario/scene_check.h"

#include <ostream>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "scenario/scene_limits.h"

namespace scenario {

int CheckScene(platform::SceneLibrary& library, const std::string& name, std::ostream& out) {
    // Only names of the assets' scene list are read: a name is never made into a path.
    if (!library.HasScene(name)) {
        out << name << ": there is no scene of that name\n";
        return 1;
    }
    auto objects = library.Build(name);
    if (!objects) {
        out << objects.error() << "\n";
        return 1;
    }
    int broken = 0;
    for (const LimitBreak& b : BrokenLimits(objects.value())) {
        out << name << ".json: " << b.object << ": " << b.component << (b.field.empty() ? "" : ".") << b.field
            << ": " << b.problem << "\n";
        ++broken;
    }
    return broken;
}

int CheckScenes(const std::vector<std::string>& scenes, const std::filesystem::path& assets,
                std::ostream& out) {
    platform::EngineSettings settings;
    settings.assets = assets;
    platform::Engine engine(settings);
    // Names given by the caller are taken as they stand, so one given twice is checked and counted
    // twice.
    const std::vector<std::string> names = scenes.empty() ? engine.library().SceneNames() : scenes;
    int broken = 0;
    for (const std::string& name : names) broken += CheckScene(engine.library(), name, out);
    out << names.size() << (names.size() == 1 ? " scene" : " scenes") << " checked, " << broken
        << (broken == 1 ? " broken limit" : " broken limits") << "\n";
    return broken;
}

}  // namespace scenario
