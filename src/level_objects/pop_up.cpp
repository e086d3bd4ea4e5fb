/*
 * Suspends for the given time, then destroys the pop-up's object.
 */
#include "level_objects/pop_up.h"

#include "engine/scene_object.h"

platform::Routine RemoveAfter(platform::Component& popup, float seconds) {
    co_await platform::Wait(seconds);
    popup.object().Destroy();
}
