#pragma once
// Names the component types of the components placed in level scenes for scene data.

#include "engine/type_registry.h"

void RegisterLevelObjectTypes(platform::TypeRegistry& t);
