#pragma once
// Marks the object that holds the free-mode coins; it has no fields and does nothing.

#include "engine/component.h"
#include "engine/type_registry.h"

class CoinSpawner : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<CoinSpawner>& t);
};
