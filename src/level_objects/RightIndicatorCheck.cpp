/*
 * Passes entries and exits to the shared turn-zone functions with this zone's flag and prompt, and
 * publishes the zone through Instance for the right indicator control.
 */
#include "level_objects/RightIndicatorCheck.h"

#include "level_objects/turn_zone.h"

platform::ComponentRef<RightIndicatorCheck> RightIndicatorCheck::Instance;

void RightIndicatorCheck::Describe(platform::TypeBuilder<RightIndicatorCheck>& t) {
    // As Instance is static, the new-run reset is what drops a zone left from the previous run
    // before the control can reach it.
    t.Static("Instance", &RightIndicatorCheck::Instance)
        .Field("RightCheck", &RightIndicatorCheck::RightCheck)
        .Field("RightIndicatorNotification", &RightIndicatorCheck::RightIndicatorNotification)
        .OnNewRun([] { Instance.reset(); });
}

void RightIndicatorCheck::OnCreated() {
    Instance = Self<RightIndicatorCheck>();
}

void RightIndicatorCheck::OnTriggerEntry(platform::Collider& other) {
    EnterTurnZone({RightCheck, RightIndicatorNotification}, other);
}

void RightIndicatorCheck::OnTriggerLeave(platform::Collider& other) {
    LeaveTurnZone({RightCheck, RightIndicatorNotification}, other);
}
