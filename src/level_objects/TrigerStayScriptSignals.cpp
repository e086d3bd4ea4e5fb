/*
 * Shows one of the level controller's two turn pictures while the bus is in the zone; entering and
 * leaving share one helper and differ only in the flag they pass.
 */
#include "level_objects/TrigerStayScriptSignals.h"

#include "level_objects/stop_zone.h"
#include "level_play/GameManager.h"

void TrigerStayScriptSignals::Describe(platform::TypeBuilder<TrigerStayScriptSignals>& t) {
    t.Field("isLeft", &TrigerStayScriptSignals::isLeft).Field("isRight", &TrigerStayScriptSignals::isRight);
}

void TrigerStayScriptSignals::OnTriggerEntry(platform::Collider& other) {
    ShowPicture(other, true);
}

void TrigerStayScriptSignals::OnTriggerLeave(platform::Collider& other) {
    ShowPicture(other, false);
}

void TrigerStayScriptSignals::ShowPicture(const platform::Collider& other, bool shown) const {
    // Tested before the controller is looked up, so other colliders cannot raise the
    // missing-controller error.
    if (!IsBusCollider(other)) return;
    GameManager& manager = GameManager::Instance.Require(kNoController);
    (isLeft ? manager.LeftImage : manager.RightImage)->SetActive(shown);
}
