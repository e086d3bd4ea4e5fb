#include "menus/menus_types.h"

#include "menus/GameModeSelection.h"
#include "menus/LevelSelection.h"
#include "menus/PlayerSelection.h"

void RegisterMenuTypes(platform::TypeRegistry& t) {
    t.Add<GameModeSelection>("GameModeSelection");
    t.Add<PlayerSelection>("PlayerSelection");
    t.Add<LevelSelection>("LevelSelection");
}
