#pragma once
// A vehicle on its wheels in a physics world: Bullet's raycast vehicle on the bus's body, with the
// wheels, springs and tyres of its Vehicle. Each wheel looks for the road straight below it; the
// bus's own body and trigger volumes are not road.
//
// The rig is not an action of the world: the Vehicle steps it in its own physics-step handler,
// right after checking that its body is still the one the rig was built on, so the rig never
// touches a body the world has let go of (a rigid body switched off by another handler).
// Stepping just before the world's step is the same as Bullet's own action would do at the end
// of the step before.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace platform {

class Vehicle;

class VehicleRig {
public:
    // What the wheels do in the next step, in newtons and radians.
    struct Forces {
        float drive = 0;      // shared by the driven wheels; negative drives backwards
        float brake = 0;      // shared by every wheel
        float handbrake = 0;  // held by the wheels that are not steered, each taking its share
        float rolling = 0;    // rolling resistance, shared by every wheel
        float steer = 0;      // angle of the steered wheels; positive turns right
    };

    VehicleRig(btCollisionWorld& world, btRigidBody& chassis, const Vehicle& settings);
    ~VehicleRig();
    VehicleRig(const VehicleRig&) = delete;
    VehicleRig& operator=(const VehicleRig&) = delete;

    // Whether the rig was built on this body, in this world, with this many wheels.
    bool Fits(const btCollisionWorld& world, const btRigidBody& chassis, const Vehicle& settings) const;
    // Take the vehicle's springs, tyres and wheels as they are now, then run one step of the wheels.
    void Step(const Vehicle& settings, const Forces& forces, double step_seconds);

private:
    class RoadFinder;
    void Tune(const Vehicle& settings);

    const btCollisionWorld& world_;
    btRigidBody& chassis_;
    std::unique_ptr<RoadFinder> road_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

}  // namespace platform
