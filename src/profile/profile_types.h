#pragma once
// Names the component types of the player profile and the coin keeper for scene data.

#include "engine/type_registry.h"

void RegisterProfileTypes(platform::TypeRegistry& t);
