/*
 * Turns a bus entry into a drop stop, ending with the delayed switch-off of Drop_Point.
 */
#include "level_objects/ScriptDropPoint.h"

#include "level_objects/stop_zone.h"
#include "level_play/GameManager.h"

void ScriptDropPoint::Describe(platform::TypeBuilder<ScriptDropPoint>& t) {
    t.Field("Drop_Point", &ScriptDropPoint::Drop_Point);
}

void ScriptDropPoint::OnTriggerEntry(platform::Collider& other) {
    if (!IsBusCollider(other)) return;
    // Removed before the controller is looked up, so the marker's removal does not depend on that
    // lookup or the stop calls succeeding.
    RemoveZoneMarker(*this);
    GameManager& manager = StopController();
    manager.TurnOffFadePanel();
    manager.StopBusForDrop();
    StartRoutine(disableDropPoint());
}

platform::Routine ScriptDropPoint::disableDropPoint() {
    return SwitchOffAfterASecond(Drop_Point);
}
