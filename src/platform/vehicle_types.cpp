/*
 * Registers the three component types for driving under their names, as one step of
 * RegisterPlatformTypes.
 */
#include "platform/driving_display.h"
#include "platform/trailing_camera.h"
#include "platform/vehicle.h"

namespace platform {

void RegisterVehicleTypes(TypeRegistry& registry) {
    registry.Add<Vehicle>("Vehicle");
    registry.Add<DrivingDisplay>("DrivingDisplay");
    registry.Add<TrailingCamera>("TrailingCamera");
}

}  // namespace platform
