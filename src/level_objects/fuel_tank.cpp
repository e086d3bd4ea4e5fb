/*
 * Looks up the active player vehicle, turning a null result into an error, and refuels by copying
 * capacity into the tank.
 */
#include "level_objects/fuel_tank.h"

#include "base/error.h"

platform::Vehicle& PlayerVehicle(platform::Engine& engine) {
    platform::Vehicle* vehicle = platform::Vehicle::ActivePlayerVehicle(engine);
    if (!vehicle) throw platform::GameError("no player vehicle to refuel");
    return *vehicle;
}

void FillTank(platform::Vehicle& vehicle) {
    vehicle.fuelTank = vehicle.fuelCapacity;
}
