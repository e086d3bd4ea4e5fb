#pragma once
// What the two passenger triggers share: a passenger's tagged collider sits on a direct child of
// the passenger's root object, and the root is what they move and turn.

#include <string_view>

#include "engine/ref.h"
#include "physics/collider.h"

// The passenger root behind a collider that entered with the tag, kept in `passenger` (its
// field label stays); false, changing nothing, for a collider without that tag. A tagged collider
// on a root object, with no passenger above it, is a GameError.
bool TakeOverPassenger(platform::Collider& entering, std::string_view tag, platform::ObjectRef& passenger);
