#pragma once
// The level designer's check, `citybus check [SCENE...]`: reads each scene (every scene of the
// assets when none is named) and prints one line per broken limit of its data, with its file,
// object path, component and field:
//     Gameplay.json: /GameManager: GameManager.LevelThings[0].DropDelay: index 2 is out of range ...
// A scene that does not load at all, or a name that is no scene, is one line too. The last line
// counts the scenes and the broken limits.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace platform {
class SceneLibrary;
}

namespace scenario {

// One scene of the library: its lines; returns how many it printed.
int CheckScene(platform::SceneLibrary& library, const std::string& name, std::ostream& out);
// Returns the number of lines printed before the last: 0 when every scene holds every limit.
int CheckScenes(const std::vector<std::string>& scenes, const std::filesystem::path& assets,
                std::ostream& out);

}  // namespace scenario
