#pragma once
// What the two self-removing pop-ups share.

#include "engine/component.h"
#include "engine/routine.h"

// Waits seconds of game time, then destroys the component's own object. Started on the component,
// so it ends with the object.
platform::Routine RemoveAfter(platform::Component& popup, float seconds);
