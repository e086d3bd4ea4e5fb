#pragma once
// The fuel station: a trigger volume on the road. A bus driving in is registered here and the
// level's controller opens the fuel panel and freezes the bus; a bought fill tops the registered
// bus's tank up at once. `turnOff` takes the station out of service for 30 seconds. Every fill goes
// through the station created last, so a scene holds one.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"
#include "physics/collider.h"
#include "vehicle/vehicle.h"

class FuelStation : public platform::Component {
public:
    // The station created last; none once its scene has gone.
    static platform::ComponentRef<FuelStation> Instance;
    // The vehicle standing in the volume, or none; set by the station.
    platform::ComponentRef<platform::Vehicle> targetVehicle;
    float refillSpeed = 0;                                // read by nothing: a fill is a full tank at once
    platform::ObjectRef Particle;                         // the station's effect, hidden during the cool-down
    platform::ComponentRef<platform::Collider> collider;  // the trigger volume, off during the cool-down

    static constexpr double kCoolDownSeconds = 30;

    // Fills the tank of the vehicle standing in the station; with none there, nothing.
    void Filling();
    // Out of service for 30 seconds: no panel, no effect; its minimap marker goes for good.
    void turnOff();

    static void Describe(platform::TypeBuilder<FuelStation>& t);

protected:
    // Becomes Instance.
    void OnCreated() override;
    // A collider tagged "Player" registers its vehicle, if it has one, and opens the fuel panel.
    void OnTriggerEntry(platform::Collider& other) override;
    // A collider of any vehicle leaving, whatever its tag, leaves the station with none registered.
    void OnTriggerLeave(platform::Collider& other) override;

private:
    platform::Routine waitForOff();
};
