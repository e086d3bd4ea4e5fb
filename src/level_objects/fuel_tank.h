#pragma once
// What the fuel station, the fuel panel and the level controller's filling share about the tank
// of the bus being refuelled.

#include "engine/engine.h"
#include "vehicle/vehicle.h"

// The bus the player drives; a GameError when there is none.
platform::Vehicle& PlayerVehicle(platform::Engine& engine);
// Tops the tank up to its capacity at once.
void FillTank(platform::Vehicle& vehicle);
