/*
 * Turns a bus entry into a pick-up stop: the two controller calls come first, then the marker is
 * removed and the delayed switch-off starts.
 */
#include "level_objects/PickUpPoint.h"

#include "level_objects/stop_zone.h"
#include "level_play/GameManager.h"

void PickUpPoint::Describe(platform::TypeBuilder<PickUpPoint>& t) {
    t.Field("Pick_upPoint", &PickUpPoint::Pick_upPoint);
}

void PickUpPoint::OnTriggerEntry(platform::Collider& other) {
    if (!IsBusCollider(other)) return;
    // Colliders that are not the bus have already returned, so they never reach the controller.
    GameManager& manager = StopController();
    manager.TurnOffFadePanel();
    manager.StopBusForPickUp();
    RemoveZoneMarker(*this);
    StartRoutine(disablePickupPoint());
}

platform::Routine PickUpPoint::disablePickupPoint() {
    return SwitchOffAfterASecond(Pick_upPoint);
}
