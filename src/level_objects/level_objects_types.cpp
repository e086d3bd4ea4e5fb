/*
 * Adds the level object components to the type registry, each under a string equal to its class
 * name, so that scene data can refer to them by that string. A new component needs both an include
 * above and a line in the function.
 */
#include "level_objects/level_objects_types.h"

#include "level_objects/CoinSpawner.h"
#include "level_objects/CollectCoins.h"
#include "level_objects/Destroy.h"
#include "level_objects/DestroyCanvas.h"
#include "level_objects/DropPassengerScript.h"
#include "level_objects/DropPeopleScript.h"
#include "level_objects/FuelFilling.h"
#include "level_objects/FuelStation.h"
#include "level_objects/LeftIndicatorCheck.h"
#include "level_objects/MovePassenger.h"
#include "level_objects/MovePeople.h"
#include "level_objects/ParkPoint.h"
#include "level_objects/PickUpPoint.h"
#include "level_objects/RewardChker.h"
#include "level_objects/RightIndicatorCheck.h"
#include "level_objects/ScriptDropPoint.h"
#include "level_objects/ShowConfettis.h"
#include "level_objects/ShowrewadNotify.h"
#include "level_objects/TrigerStayScriptSignals.h"

void RegisterLevelObjectTypes(platform::TypeRegistry& t) {
    // The strings follow the class names letter by letter, odd spellings included, as in
    // RewardChker or TrigerStayScriptSignals. Respelling one here alone would part it from scene
    // data that uses the old name. Some pairs, such as MovePeople and MovePassenger, differ by one
    // word but are separate types.
    t.Add<MovePeople>("MovePeople");
    t.Add<MovePassenger>("MovePassenger");
    t.Add<DropPassengerScript>("DropPassengerScript");
    t.Add<DropPeopleScript>("DropPeopleScript");
    t.Add<PickUpPoint>("PickUpPoint");
    t.Add<ScriptDropPoint>("ScriptDropPoint");
    t.Add<ParkPoint>("ParkPoint");
    t.Add<FuelStation>("FuelStation");
    t.Add<FuelFilling>("FuelFilling");
    t.Add<CollectCoins>("CollectCoins");
    t.Add<ShowConfettis>("ShowConfettis");
    t.Add<Destroy>("Destroy");
    t.Add<DestroyCanvas>("DestroyCanvas");
    t.Add<ShowrewadNotify>("ShowrewadNotify");
    t.Add<CoinSpawner>("CoinSpawner");
    t.Add<LeftIndicatorCheck>("LeftIndicatorCheck");
    t.Add<RightIndicatorCheck>("RightIndicatorCheck");
    t.Add<RewardChker>("RewardChker");
    t.Add<TrigerStayScriptSignals>("TrigerStayScriptSignals");
}
