#pragma once
// Names the component types of the menus, scene flow and hand-over for scene data.

#include "engine/type_registry.h"

void RegisterMenuTypes(platform::TypeRegistry& t);
