#include "menus/GameModeSelection.h"

int GameModeSelection::mode = GameMode::Free;

void GameModeSelection::Describe(platform::TypeBuilder<GameModeSelection>& t) {
    t.Static("mode", &GameModeSelection::mode).OnNewRun([] { mode = GameMode::Free; });
}
