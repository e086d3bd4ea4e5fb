/*
 * Enters the menu components in the type registry, each under a string spelt exactly like its
 * class.
 */
#include "menus/menus_types.h"

#include "menus/BusClass.h"
#include "menus/GameModeSelection.h"
#include "menus/LevelSelection.h"
#include "menus/Loading.h"
#include "menus/MainCamScene1.h"
#include "menus/MainCamScene2.h"
#include "menus/PlayerSelection.h"
#include "menus/RotateCamera.h"
#include "menus/SSF_Add.h"
#include "menus/ScriptMainuManager.h"
#include "menus/SimpleSceneFader.h"
#include "menus/Splash.h"

// The string is the key, not the class: renaming a class leaves scene data that uses the old
// string working only while the string here stays as it is.
void RegisterMenuTypes(platform::TypeRegistry& t) {
    t.Add<Splash>("Splash");
    t.Add<Loading>("Loading");
    t.Add<ScriptMainuManager>("ScriptMainuManager");
    t.Add<GameModeSelection>("GameModeSelection");
    t.Add<PlayerSelection>("PlayerSelection");
    t.Add<LevelSelection>("LevelSelection");
    t.Add<RotateCamera>("RotateCamera");
    t.Add<SimpleSceneFader>("SimpleSceneFader");
    t.Add<SSF_Add>("SSF_Add");
    t.Add<MainCamScene1>("MainCamScene1");
    t.Add<MainCamScene2>("MainCamScene2");
}
