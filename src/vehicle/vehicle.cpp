/*
 * Drives a vehicle one physics step at a time: controls are clamped as they are set, and each step
 * updates the gearbox, burns fuel, works out the forces and hands them to a VehicleRig built on
 * the physics body. The rig is made when a step first needs it and dropped when the vehicle is
 * disabled or its body is gone. Separately, OnEnabled and OnDisabled keep a process-wide list of
 * vehicles, from which the current player vehicle is found.
 */
#include "vehicle/vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "vehicle/vehicle_rig.h"

namespace platform {

namespace {

// Vehicles that are live and enabled, in the order they became so.
std::vector<std::weak_ptr<Vehicle>>& EnabledVehicles() {
    // One list serves every engine in the process, which is why a lookup for one engine has to
    // filter it.
    static std::vector<std::weak_ptr<Vehicle>> list;
    return list;
}

// Drops expired entries along the way, so the list does not fill up with destroyed vehicles.
void Forget(const Vehicle& vehicle) {
    std::erase_if(EnabledVehicles(), [&](const std::weak_ptr<Vehicle>& v) {
        const std::shared_ptr<Vehicle> held = v.lock();
        return !held || held.get() == &vehicle;
    });
}

// The player vehicle that became live and enabled last, of one engine's scenes or of any.
Vehicle* LatestPlayerVehicle(const Engine* engine) {
    // Walks from the back, where the newest entries are. The result is a bare pointer that keeps
    // nothing alive, so a caller that runs game code while using it must hold the vehicle itself.
    const auto& list = EnabledVehicles();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const std::shared_ptr<Vehicle> v = it->lock();
        // isPlayer is read at each lookup, so changing it takes effect without enabling the
        // vehicle again.
        if (v && v->isPlayer && v->liveAndEnabled() && (!engine || &v->engine() == engine)) return v.get();
    }
    return nullptr;
}

float Clamp(float value, float low, float high) {
    // Written so that a value that is not a number becomes low.
    if (!(value >= low)) return low;
    return value > high ? high : value;
}

// The share of the engine's pull left at a speed: all of it up to nine tenths of the top speed,
// then less and less, down to none at the top speed.
float PullLeft(float speed_kmh, float top_kmh) {
    // Also keeps the division below from a top speed of 0. With a top of 100, a speed of 90 gives
    // 10 / 10 = 1, 95 gives 0.5, and 110 gives -1, clamped to 0.
    if (!(top_kmh > 0)) return 0;
    return Clamp((top_kmh - std::fabs(speed_kmh)) / (0.1f * top_kmh), 0, 1);
}

constexpr float kKmhPerMetrePerSecond = 3.6f;

}  // namespace

void VehicleWheel::Describe(RecordBuilder<VehicleWheel>& r) {
    r.Name("VehicleWheel")
        .Field("position", &VehicleWheel::position)
        .Field("radius", &VehicleWheel::radius)
        .Field("steered", &VehicleWheel::steered)
        .Field("driven", &VehicleWheel::driven);
}

void Vehicle::Describe(TypeBuilder<Vehicle>& t) {
    t.Field("wheels", &Vehicle::wheels)
        .Field("suspensionLength", &Vehicle::suspensionLength)
        .Field("suspensionStiffness", &Vehicle::suspensionStiffness)
        .Field("suspensionDamping", &Vehicle::suspensionDamping)
        .Field("grip", &Vehicle::grip)
        .Field("engineForce", &Vehicle::engineForce)
        .Field("brakeForce", &Vehicle::brakeForce)
        .Field("rollingResistance", &Vehicle::rollingResistance)
        .Field("maxSteerAngle", &Vehicle::maxSteerAngle)
        .Field("maxSpeed", &Vehicle::maxSpeed)
        .Field("maxReverseSpeed", &Vehicle::maxReverseSpeed)
        .Field("engineRunning", &Vehicle::engineRunning)
        .Field("fuelTank", &Vehicle::fuelTank)
        .Field("fuelCapacity", &Vehicle::fuelCapacity)
        .Field("idleConsumption", &Vehicle::idleConsumption)
        .Field("fullThrottleConsumption", &Vehicle::fullThrottleConsumption)
        .Field("canControl", &Vehicle::canControl)
        .Field("isPlayer", &Vehicle::isPlayer)
        .Operation("StartEngine", &Vehicle::StartEngine)
        .Operation("KillEngine", &Vehicle::KillEngine)
        .Operation("ToggleEngine", &Vehicle::ToggleEngine)
        .Operation("SetThrottle", &Vehicle::SetThrottle)
        .Operation("SetBrake", &Vehicle::SetBrake)
        .Operation("SetSteer", &Vehicle::SetSteer)
        .Operation("SetHandbrake", &Vehicle::SetHandbrake)
        .Check([](const Vehicle& v) -> Status {
            // These tests are negated so that a value that is not a number is refused as well. A
            // capacity of 0 is allowed and means a tank that holds nothing.
            if (!(v.fuelCapacity >= 0)) return Status::Fail("fuelCapacity must be 0 or more");
            for (const VehicleWheel& w : v.wheels)
                if (!(w.radius > 0)) return Status::Fail("every wheel's radius must be more than 0");
            if (!(v.suspensionLength > 0)) return Status::Fail("suspensionLength must be more than 0");
            return {};
        })
        .OnNewRun([] { EnabledVehicles().clear(); });
}

// --- Engine and controls ---

void Vehicle::StartEngine() {
    // With an empty tank this does nothing and reports nothing.
    if (fuelTank > 0) engineRunning = true;
}

void Vehicle::KillEngine() {
    engineRunning = false;
}

void Vehicle::ToggleEngine() {
    if (engineRunning)
        KillEngine();
    else
        StartEngine();
}

// The amount stays in force until the next call; a physics step reads it and does not clear it.
void Vehicle::SetThrottle(float amount) {
    input_.throttle = Clamp(amount, 0, 1);
}

void Vehicle::SetBrake(float amount) {
    input_.brake = Clamp(amount, 0, 1);
}

void Vehicle::SetSteer(float amount) {
    input_.steer = Clamp(amount, -1, 1);
}

void Vehicle::SetHandbrake(bool on) {
    input_.handbrake = on;
}

// Without control the stored input is set aside, not erased, so whatever was last set acts again
// once canControl returns.
Vehicle::Controls Vehicle::EffectiveControls() const {
    return canControl ? input_ : Controls{};
}

// --- The player vehicle ---

Vehicle* Vehicle::Current() {
    return LatestPlayerVehicle(nullptr);
}

Vehicle* Vehicle::ActivePlayerVehicle(Engine& engine) {
    return LatestPlayerVehicle(&engine);
}

Vehicle* Vehicle::FindOn(SceneObject& object) {
    return object.GetInParents<Vehicle>();
}

void Vehicle::OnEnabled() {
    // Forgetting first keeps one entry per vehicle and puts this one last, which makes it the
    // latest.
    Forget(*this);
    EnabledVehicles().push_back(Self<Vehicle>());
    // Lets a missing body be reported once more each time the vehicle is enabled.
    toldNoBody_ = false;
}

void Vehicle::OnDisabled() {
    Forget(*this);
    // Its body leaves the physics world with it; back again, the vehicle is rigged afresh.
    rig_.value.reset();
}

// Only motion along the forward axis counts: 10 m/s ahead gives 36, the same backwards gives -36.
// Without a body the speed is 0.
float Vehicle::speed() const {
    const SceneObject* o = objectOrNull();
    const RigidBody* body = o ? o->Get<RigidBody>() : nullptr;
    if (!body) return 0;
    return glm::dot(body->velocity(), o->transform().forward()) * kKmhPerMetrePerSecond;
}

// --- Each physics step ---

void Vehicle::OnPhysicsStep() {
    const Controls c = EffectiveControls();
    const float kmh = speed();
    // Comes before reversing() and pullFactor() are read, so that the pedals and forces below go
    // by the gearbox as updated in this step.
    gearbox_.Update(engineRunning, kmh, maxSpeed, c.throttle, c.brake);
    // In reverse the brake pedal drives and the accelerator brakes.
    const bool backwards = gearbox_.reversing();
    const float go = backwards ? c.brake : c.throttle;
    const float stop = backwards ? c.throttle : c.brake;
    // Takes the pedal that drives, so in reverse the brake pedal burns the fuel. It precedes the
    // rig check, so a vehicle with no body burns fuel too.
    BurnFuel(go);

    VehicleRig* rig = Rig();
    if (!rig) return;
    VehicleRig::Forces forces;
    // The fuel is tested again because a tank that runs dry does not clear engineRunning. The
    // handbrake cuts the drive altogether.
    if (engineRunning && fuelTank > 0 && !c.handbrake)
        forces.drive = engineForce * gearbox_.pullFactor() * go *
                       PullLeft(kmh, backwards ? maxReverseSpeed : maxSpeed) * (backwards ? -1.0f : 1.0f);
    forces.brake = brakeForce * stop;
    forces.handbrake = c.handbrake ? brakeForce : 0;
    forces.rolling = rollingResistance;
    // With maxSteerAngle 40 and steer -0.5 this is -20 degrees, about -0.35 radians.
    forces.steer = glm::radians(maxSteerAngle) * c.steer;
    rig->Step(*this, forces, Engine::kPhysicsStep);
}

// Gives the rig for the body as it is now, or null when the RigidBody, the physics world or the
// body within it is lacking.
VehicleRig* Vehicle::Rig() {
    RigidBody* body = object().Get<RigidBody>();
    PhysicsWorld* physics = engine().service<PhysicsWorld>();
    btRigidBody* chassis = body && physics ? physics->BodyOf(*body) : nullptr;
    if (!chassis) {
        // The rig was built on a chassis that can no longer be found, so it must not outlast it.
        rig_.value.reset();
        // Only a missing RigidBody is reported, and once, not at every step; the other two cases
        // pass silently.
        if (!body && !toldNoBody_) {
            toldNoBody_ = true;
            engine().ReportFailure(
                this, "physics-step handler",
                "no RigidBody on " + object().path() + ": the vehicle has nothing to drive");
        }
        return nullptr;
    }
    btDiscreteDynamicsWorld& world = physics->world();
    // A rig is tied to the world, chassis and vehicle it was built from; when it no longer fits
    // them, a new one takes its place.
    if (!rig_.value || !rig_.value->Fits(world, *chassis, *this))
        rig_.value = std::make_shared<VehicleRig>(world, *chassis, *this);
    return rig_.value.get();
}

void Vehicle::BurnFuel(float throttle) {
    // A capacity that is negative or not a number counts as 0, which keeps the clamp's bounds in
    // order.
    const float capacity = fuelCapacity > 0 ? fuelCapacity : 0;
    // Runs with the engine off as well, so a level set too high or below 0 is brought into range
    // at the next step.
    fuelTank = Clamp(fuelTank, 0, capacity);
    if (!engineRunning) return;
    // Runs in a straight line from idle to full throttle: with 1 at idle and 5 at full, half
    // throttle burns 1 + 4 * 0.5 = 3.
    const float rate = idleConsumption + (fullThrottleConsumption - idleConsumption) * throttle;
    fuelTank = Clamp(fuelTank - rate * static_cast<float>(Engine::kPhysicsStep), 0, capacity);
}

}  // namespace platform
