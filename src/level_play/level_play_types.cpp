/*
 * Adds three component types to the registry under the names that scene data uses.
 */
#include "level_play/level_play_types.h"

#include "level_play/GameManager.h"
#include "level_play/HiddenWhile.h"
#include "level_play/Manager.h"

void RegisterLevelPlayTypes(platform::TypeRegistry& t) {
    t.Add<GameManager>("GameManager");
    t.Add<Manager>("Manager");
    t.Add<HiddenWhile>("HiddenWhile");
}
