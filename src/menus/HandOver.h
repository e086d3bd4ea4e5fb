#pragma once
// The choices the menus hand to a gameplay scene, read the way every gameplay component reads them.
// A gameplay scene started without the garage or the level-selection screen in this run (free and
// open-world modes skip level selection; a level scene may be loaded on its own) falls back on bus
// 0 and on the scene's own level count, and says so once per scene in the log.

namespace HandOver {

// The chosen bus: the registered garage's CurrentBus, or 0.
int ChosenBus();

// The number of levels of the current mode: the length of the level-selection screen's `levels`,
// or scene_level_count (the scene's own level list).
int LevelCount(int scene_level_count);

// Forget which fallbacks were already reported (a new run).
void ForgetReports();

}  // namespace HandOver
