#pragma once
// Names the component types of the ads wrapper for scene data.

#include "engine/type_registry.h"

void RegisterAdsTypes(platform::TypeRegistry& t);
