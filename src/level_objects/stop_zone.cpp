#include "level_objects/stop_zone.h"

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "level_play/GameManager.h"
#include "services/minimap.h"

bool IsBusCollider(const platform::Collider& entering) {
    return entering.object().CompareTag("Player");
}

const char kNoStopController[] = "no GameManager in the scene to hand the stop to";

GameManager& StopController() {
    return GameManager::Instance.Require(kNoStopController);
}

void RemoveZoneMarker(const platform::Component& zone) {
    // A zone without its marker is one error line; the stop it starts goes on all the same.
    zone.engine().Guard(&zone, "minimap marker",
                        [&zone] { zone.object().Require<platform::MinimapMarker>().RemoveNow(); });
}

platform::Routine SwitchOffAfterASecond(const platform::ObjectRef& field) {
    co_await platform::Wait(1);
    field->SetActive(false);
}
