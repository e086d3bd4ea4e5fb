/*
 * Swaps the driving camera for the fixed one and starts the effect once a collider with the bus's
 * tag enters.
 */
#include "level_objects/ShowConfettis.h"

#include "engine/scene_object.h"
#include "level_objects/stop_zone.h"

void ShowConfettis::Describe(platform::TypeBuilder<ShowConfettis>& t) {
    t.Field("Particle", &ShowConfettis::Particle)
        .Field("DriveCamera", &ShowConfettis::DriveCamera)
        .Field("SceneCamera", &ShowConfettis::SceneCamera);
}

void ShowConfettis::OnTriggerEntry(platform::Collider& other) {
    // Other colliders leave the trigger armed for the bus.
    if (!IsBusCollider(other)) return;
    DriveCamera->SetActive(false);
    SceneCamera->SetActive(true);
    Particle->SetActive(true);
    object().SetActive(false);
}
