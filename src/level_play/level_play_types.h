#pragma once
// Names the component types of the level controller for scene data.

#include "engine/type_registry.h"

void RegisterLevelPlayTypes(platform::TypeRegistry& t);
