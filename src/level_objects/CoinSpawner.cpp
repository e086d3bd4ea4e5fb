/*
 * Describes CoinSpawner to the type registry with no fields.
 */
#include "level_objects/CoinSpawner.h"

void CoinSpawner::Describe(platform::TypeBuilder<CoinSpawner>&) {}
