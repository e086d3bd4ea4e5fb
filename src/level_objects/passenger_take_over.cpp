/*
 * Resolves a tagged collider to the object directly above it and stores that object in the
 * caller's reference.
 */
#include "level_objects/passenger_take_over.h"

#include <memory>
#include <string>

#include "base/error.h"
#include "engine/scene_object.h"

bool TakeOverPassenger(platform::Collider& entering, std::string_view tag, platform::ObjectRef& passenger) {
    platform::SceneObject& collider_object = entering.object();
    if (!collider_object.CompareTag(tag)) return false;
    platform::SceneObject* root = collider_object.parent();
    if (!root)
        throw platform::GameError(collider_object.path() + " is tagged " + std::string(tag) +
                                  " but has no passenger object above it");
    // Assigned after both checks, so a refusal or an error leaves the earlier passenger in place.
    passenger = platform::ObjectRef(root->shared_from_this(), passenger.label());
    return true;
}
