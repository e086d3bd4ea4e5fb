#include "level_objects/ParkPoint.h"

#include "level_objects/stop_zone.h"
#include "level_play/GameManager.h"

void ParkPoint::Describe(platform::TypeBuilder<ParkPoint>& t) {
    t.Field("parkPoint", &ParkPoint::parkPoint);
}

void ParkPoint::OnTriggerEntry(platform::Collider& other) {
    if (!IsBusCollider(other)) return;
    GameManager& manager = StopController();
    // The fade panel's routine and the parking wait, both on the controller.
    manager.TurnOffFadePanel();
    manager.StopBusForParking();
    RemoveZoneMarker(*this);
    StartRoutine(disableParkPoint());
}

platform::Routine ParkPoint::disableParkPoint() {
    return SwitchOffAfterASecond(parkPoint);
}
