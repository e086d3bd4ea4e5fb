#include "menus/menus_types.h"

#include "menus/GameModeSelection.h"
#include "menus/LevelSelection.h"
#include "menus/LoadingStandIn.h"
#include "menus/MainCamScene1.h"
#include "menus/MainCamScene2.h"
#include "menus/PlayerSelection.h"
#include "menus/SSF_Add.h"
#include "menus/SimpleSceneFader.h"

void RegisterMenuTypes(platform::TypeRegistry& t) {
    t.Add<GameModeSelection>("GameModeSelection");
    t.Add<PlayerSelection>("PlayerSelection");
    t.Add<LevelSelection>("LevelSelection");
    t.Add<SimpleSceneFader>("SimpleSceneFader");
    t.Add<SSF_Add>("SSF_Add");
    t.Add<MainCamScene1>("MainCamScene1");
    t.Add<MainCamScene2>("MainCamScene2");
    t.Add<LoadingStandIn>("LoadingStandIn");
}
