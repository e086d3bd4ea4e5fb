/*
 * Reads a choice from the menu object if one is registered, and otherwise returns a fallback and
 * logs that it did. Each question remembers separately the scene load of its last report, so a bus
 * message does not silence the level message.
 */
#include "menus/HandOver.h"

#include <string>

#include "engine/engine.h"
#include "menus/LevelSelection.h"
#include "menus/PlayerSelection.h"

namespace HandOver {

namespace {

// Scene load on which each fallback was last reported; one line per scene is enough.
long long busReportedAt = -1;
long long levelsReportedAt = -1;

// With reported_at at -1 and 3 scene loads, the line is written and 3 is stored; later calls in
// that scene stay quiet, and load 4 reports again. Without an engine nothing is stored, so the
// report can still come later.
void ReportOnce(long long& reported_at, const std::string& line) {
    if (!platform::HasCurrentEngine()) return;
    platform::Engine& engine = platform::CurrentEngine();
    if (reported_at == engine.sceneLoads()) return;
    reported_at = engine.sceneLoads();
    engine.log().Write(line);
}

}  // namespace

int ChosenBus() {
    if (PlayerSelection::Instance) return PlayerSelection::Instance->CurrentBus;
    ReportOnce(busReportedAt, "No bus was chosen in the garage in this run: playing bus 0");
    return 0;
}

int LevelCount(int scene_level_count) {
    // A registered screen wins even when its list is empty: the answer is then 0, not the scene's
    // own count.
    if (LevelSelection::Instance) return static_cast<int>(LevelSelection::Instance->levels.size());
    ReportOnce(levelsReportedAt, "No level-selection screen was shown in this run: using the scene's own " +
                                     std::to_string(scene_level_count) + " levels");
    return scene_level_count;
}

void ForgetReports() {
    busReportedAt = -1;
    levelsReportedAt = -1;
}

}  // namespace HandOver
