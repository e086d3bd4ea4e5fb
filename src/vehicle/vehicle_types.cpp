/*
 * Adds the driving components to a type registry, each under the name that its string gives.
 */
#include "vehicle/driving_display.h"
#include "vehicle/trailing_camera.h"
#include "vehicle/vehicle.h"

namespace platform {

void RegisterVehicleTypes(TypeRegistry& registry) {
    registry.Add<Vehicle>("Vehicle");
    registry.Add<DrivingDisplay>("DrivingDisplay");
    registry.Add<TrailingCamera>("TrailingCamera");
}

}  // namespace platform
