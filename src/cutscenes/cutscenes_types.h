#pragma once
// Names the component types of the cutscenes, and the subtitle track type, for scene data.

#include "engine/type_registry.h"

void RegisterCutsceneTypes(platform::TypeRegistry& t);
