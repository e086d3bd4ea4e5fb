#include "level_objects/level_objects_types.h"

#include "level_objects/DropPassengerScript.h"
#include "level_objects/DropPeopleScript.h"
#include "level_objects/FuelFilling.h"
#include "level_objects/FuelStation.h"
#include "level_objects/MovePassenger.h"
#include "level_objects/MovePeople.h"
#include "level_objects/ParkPoint.h"
#include "level_objects/PickUpPoint.h"
#include "level_objects/ScriptDropPoint.h"

void RegisterLevelObjectTypes(platform::TypeRegistry& t) {
    t.Add<MovePeople>("MovePeople");
    t.Add<MovePassenger>("MovePassenger");
    t.Add<DropPassengerScript>("DropPassengerScript");
    t.Add<DropPeopleScript>("DropPeopleScript");
    t.Add<PickUpPoint>("PickUpPoint");
    t.Add<ScriptDropPoint>("ScriptDropPoint");
    t.Add<ParkPoint>("ParkPoint");
    t.Add<FuelStation>("FuelStation");
    t.Add<FuelFilling>("FuelFilling");
}
