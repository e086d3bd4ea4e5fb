#pragma once
// The bus's driving: its rigid body rides on wheels that hang from springs and grip the road, an
// engine pulls through an automatic gearbox (vehicle_gearbox.h), brakes slow it, the steered
// wheels turn it, and the engine burns fuel from a tank.
//
// The component sits on the bus's root object, next to its RigidBody and colliders. Each physics
// step, before the simulation, it reads its pedals and steering, burns fuel and sets the wheels'
// forces; the simulation then moves the bus.
//
// Fuel: only a running engine burns it, more under throttle. The level stays within 0 and the
// capacity, so an empty tank reads exactly 0. A level written directly (a fill) is taken as it is
// and kept within those bounds from the next step on. With a stopped engine or an empty tank
// nothing pulls: the bus rolls on and stops by its brakes and its rolling resistance.
//
// The player vehicle is the bus the player drives. A vehicle with isPlayer set becomes the player
// vehicle when it becomes live and enabled (its object activated, for one); when the player vehicle
// stops being so, the player vehicle is the one of the others that became so most recently. A game
// that switches buses by activating one of them and deactivating the rest always drives the one it
// activated. Current() and ActivePlayerVehicle() name that same bus.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "base/fresh_on_copy.h"
#include "engine/component.h"
#include "engine/field_types.h"
#include "engine/type_registry.h"
#include "vehicle/vehicle_gearbox.h"

namespace platform {

class VehicleRig;

// One wheel of a vehicle.
struct VehicleWheel {
    // Where its spring meets the body, in the bus's own axes from the body's origin; the wheel
    // hangs below it.
    glm::vec3 position{0, 0, 0};
    float radius = 0.5f;
    // Turns with the steering.
    bool steered = false;
    // The engine pulls through it.
    bool driven = false;

    static void Describe(RecordBuilder<VehicleWheel>& r);
};

class Vehicle : public Component {
public:
    // --- Wheels and springs ---
    std::vector<VehicleWheel> wheels;
    // Length of each spring at rest, in metres, from where it meets the body to the wheel's centre.
    float suspensionLength = 0.4f;
    // Spring rate per kilogram of the bus (N/m per kg): the same springs carry a heavier bus as well.
    float suspensionStiffness = 30;
    // Damper rate per kilogram of the bus (N·s/m per kg).
    float suspensionDamping = 4;
    // How much the tyres hold before they slide: the largest wheel force per newton of load on it.
    float grip = 1.2f;

    // --- Engine, brakes and steering ---
    // Pull of the engine at the driven wheels in first gear at full throttle, in newtons.
    float engineForce = 38000;
    // Force of all brakes together with the pedal fully down, in newtons; the handbrake holds the
    // wheels that are not steered as hard.
    float brakeForce = 64000;
    // What slows the bus as its wheels roll, in newtons: with the throttle let go it takes a
    // bus from 50 km/h to a stop in about half a minute.
    float rollingResistance = 6000;
    // Angle of the steered wheels at full lock, in degrees.
    float maxSteerAngle = 30;
    // Top speeds forward and backward, in km/h: the pull fades out as the bus reaches them.
    float maxSpeed = 80;
    float maxReverseSpeed = 20;

    // --- Engine state and fuel ---
    // Whether the engine turns. Written directly it only changes the flag: StartEngine and
    // KillEngine are the bus's own start and stop.
    bool engineRunning = true;
    // Fuel in the tank and the tank's size, in litres.
    float fuelTank = 100;
    float fuelCapacity = 100;
    // Litres per second burnt by a running engine at idle and at full throttle (in between, in
    // proportion to the throttle).
    float idleConsumption = 0.02f;
    float fullThrottleConsumption = 0.2f;

    // --- Who drives it ---
    // Whether it takes its driver's input; while false it drives as with the pedals and the
    // steering let go. Input given meanwhile counts again once it is true.
    bool canControl = true;
    // Whether it can be the player vehicle.
    bool isPlayer = true;

    // Start the engine; a dry tank does not start it.
    void StartEngine();
    // Stop the engine.
    void KillEngine();
    // Start a stopped engine or stop a running one: what the engine button does.
    void ToggleEngine();

    // The accelerator, 0..1.
    void SetThrottle(float amount);
    // The brake pedal, 0..1. Pressed alone at a standstill it engages reverse and then drives
    // backwards; while reversing, the accelerator brakes.
    void SetBrake(float amount);
    // The steering, -1 (full left) to 1 (full right).
    void SetSteer(float amount);
    // The handbrake.
    void SetHandbrake(bool on);

    // Speed along the bus's forward axis in km/h: positive forward, negative backward.
    float speed() const;
    // Angle of the steered wheels in degrees as they take the steering now; positive turns right.
    float steerAngle() const { return maxSteerAngle * EffectiveControls().steer; }
    // Gear: -1 reverse, 0 neutral (engine stopped), 1 to 5 forward.
    int gear() const { return engineRunning ? gearbox_.gear() : Gearbox::kNeutral; }

    // The player vehicle, or nullptr when no player vehicle is live and enabled.
    static Vehicle* Current();
    // The player vehicle of that engine's scenes, or nullptr.
    static Vehicle* ActivePlayerVehicle(Engine& engine);
    // The vehicle on the object or the nearest of its parents, or nullptr.
    static Vehicle* FindOn(SceneObject& object);

    static void Describe(TypeBuilder<Vehicle>& t);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnPhysicsStep() override;

private:
    // The pedals and steering as the wheels take them this step.
    struct Controls {
        float throttle = 0;
        float brake = 0;
        float steer = 0;
        bool handbrake = false;
    };
    Controls EffectiveControls() const;
    void BurnFuel(float throttle);
    // The rig on the bus's body, built when missing and rebuilt when the body was replaced; nullptr
    // when the object has no body in a physics world.
    VehicleRig* Rig();

    Controls input_;
    Gearbox gearbox_;
    bool toldNoBody_ = false;  // the missing rigid body was logged since the vehicle was enabled
    FreshOnCopy<std::shared_ptr<VehicleRig>> rig_;
};

// Register the vehicle's component types: Vehicle, DrivingDisplay and TrailingCamera.
void RegisterVehicleTypes(TypeRegistry& registry);

}  // namespace platform
