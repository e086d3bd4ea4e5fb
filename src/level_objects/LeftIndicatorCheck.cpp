/*
 * Passes entries and exits to the shared turn-zone functions with this zone's flag and prompt, and
 * publishes the zone through Instance for the left indicator control.
 */
#include "level_objects/LeftIndicatorCheck.h"

#include "level_objects/turn_zone.h"

platform::ComponentRef<LeftIndicatorCheck> LeftIndicatorCheck::Instance;

void LeftIndicatorCheck::Describe(platform::TypeBuilder<LeftIndicatorCheck>& t) {
    // The static Instance is reset on a new run, so the control does not reach a zone left from
    // the previous one.
    t.Static("Instance", &LeftIndicatorCheck::Instance)
        .Field("LeftCheck", &LeftIndicatorCheck::LeftCheck)
        .Field("LeftIndicatorNotification", &LeftIndicatorCheck::LeftIndicatorNotification)
        .OnNewRun([] { Instance.reset(); });
}

void LeftIndicatorCheck::OnCreated() {
    Instance = Self<LeftIndicatorCheck>();
}

void LeftIndicatorCheck::OnTriggerEntry(platform::Collider& other) {
    EnterTurnZone({LeftCheck, LeftIndicatorNotification}, other);
}

void LeftIndicatorCheck::OnTriggerLeave(platform::Collider& other) {
    LeaveTurnZone({LeftCheck, LeftIndicatorNotification}, other);
}
