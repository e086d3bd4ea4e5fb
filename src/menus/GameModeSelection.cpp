#include "menus/GameModeSelection.h"

int GameModeSelection::mode = 0;

void GameModeSelection::Describe(platform::TypeBuilder<GameModeSelection>& t) {
    t.Static("mode", &GameModeSelection::mode).OnNewRun([] { mode = 0; });
}
