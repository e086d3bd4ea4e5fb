#pragma once
// What the three stop zones share: they react to the bus's colliders only, hand the stop to the
// level's controller, take their own minimap marker off at once, and a second after the entry
// switch off the object their one field names.

#include "engine/ref.h"
#include "engine/routine.h"
#include "physics/collider.h"

class GameManager;

// Whether the entering collider's own object carries the bus's tag "Player".
bool IsBusCollider(const platform::Collider& entering);
// The controller of the level being played; a GameError with kNoStopController when the scene has none.
GameManager& StopController();
extern const char kNoStopController[];
// Takes the zone object's marker off the minimap now; one error line ("minimap marker") when it
// carries no marker component, and the caller goes on. A marker already taken off only writes the
// minimap's log line.
void RemoveZoneMarker(const platform::Component& zone);
// Waits 1 second of game time, then deactivates the object the field names at that moment.
// Started on the zone, so it ends with the zone's object.
platform::Routine SwitchOffAfterASecond(const platform::ObjectRef& field);
