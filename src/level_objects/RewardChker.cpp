/*
 * Turns an indicator press into a payment attempt, handing the flag and prompt of that side's zone
 * to PayForSignal with the pop-up template.
 */
#include "level_objects/RewardChker.h"

#include "engine/engine.h"
#include "level_objects/LeftIndicatorCheck.h"
#include "level_objects/RightIndicatorCheck.h"
#include "level_objects/turn_zone.h"

void RewardChker::Describe(platform::TypeBuilder<RewardChker>& t) {
    t.Field("CurrencyCanvas", &RewardChker::CurrencyCanvas)
        .Operation("OnLeftIndicatorPressed", &RewardChker::OnLeftIndicatorPressed)
        .Operation("OnRightIndicatorPressed", &RewardChker::OnRightIndicatorPressed);
}

void RewardChker::OnLeftIndicatorPressed() {
    // A scene with no left zone is an error here, whereas a press outside an existing zone gets as
    // far as PayForSignal and pays nothing.
    LeftIndicatorCheck& zone = LeftIndicatorCheck::Instance.Require(kNoLeftZone);
    PayForSignal(engine(), {zone.LeftCheck, zone.LeftIndicatorNotification}, CurrencyCanvas);
}

void RewardChker::OnRightIndicatorPressed() {
    RightIndicatorCheck& zone = RightIndicatorCheck::Instance.Require(kNoRightZone);
    PayForSignal(engine(), {zone.RightCheck, zone.RightIndicatorNotification}, CurrencyCanvas);
}
