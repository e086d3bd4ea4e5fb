/*
 * Runs the station's cycle around targetVehicle: entry sets it, Filling reads it, and leaving or
 * turnOff clears it. Entry also has the GameManager open the fuel panel, whose purchase comes back
 * to Filling through Instance. turnOff disables the collider and the effect, and the routine it
 * starts brings both back after the wait.
 */
#include "level_objects/FuelStation.h"

#include "engine/engine.h"
#include "level_objects/fuel_tank.h"
#include "level_objects/stop_zone.h"
#include "level_play/GameManager.h"

platform::ComponentRef<FuelStation> FuelStation::Instance;

namespace {

constexpr const char* kTurnOffLine =
    "FILLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLINGGGGGGGGGGGGGGGGGGGGGG";

}  // namespace

void FuelStation::Describe(platform::TypeBuilder<FuelStation>& t) {
    // Instance is static and would outlive a run, so it is reset when a new one starts.
    t.Static("Instance", &FuelStation::Instance)
        .Field("targetVehicle", &FuelStation::targetVehicle)
        .Field("refillSpeed", &FuelStation::refillSpeed)
        .Field("Particle", &FuelStation::Particle)
        .Field("collider", &FuelStation::collider)
        .Operation("Filling", &FuelStation::Filling)
        .Operation("turnOff", &FuelStation::turnOff)
        .OnNewRun([] { Instance.reset(); });
}

void FuelStation::OnCreated() {
    Instance = Self<FuelStation>();
}

void FuelStation::OnTriggerEntry(platform::Collider& other) {
    if (!IsBusCollider(other)) return;
    // A tagged collider without a vehicle still opens the panel; the registration stays as it was.
    if (platform::Vehicle* vehicle = platform::Vehicle::FindOn(other.object()))
        targetVehicle = platform::ComponentRef<platform::Vehicle>(vehicle->Self<platform::Vehicle>(),
                                                                  targetVehicle.label());
    GameManager::Instance.Require("no GameManager in the scene to open the fuel panel").FreezeBusforFuel();
}

void FuelStation::OnTriggerLeave(platform::Collider& other) {
    if (platform::Vehicle::FindOn(other.object())) targetVehicle.reset();
}

void FuelStation::Filling() {
    if (platform::Vehicle* vehicle = targetVehicle.get()) FillTank(*vehicle);
}

void FuelStation::turnOff() {
    RemoveZoneMarker(*this);
    collider->SetEnabled(false);
    engine().log().Write(kTurnOffLine);
    // With the registration cleared, a later Filling does nothing until a bus is registered again.
    targetVehicle.reset();
    // Alpha 0 makes the warning invisible without deactivating its object.
    GameManager::Instance.Require("no GameManager with the low-fuel warning")
        .lowFuelImg->Require<platform::CanvasGroup>()
        .alpha = 0;
    Particle->SetActive(false);
    StartRoutine(waitForOff());
}

platform::Routine FuelStation::waitForOff() {
    co_await platform::Wait(kCoolDownSeconds);
    // Only the collider and the effect are restored; targetVehicle stays as it is until
    // OnTriggerEntry registers a vehicle.
    collider->SetEnabled(true);
    Particle->SetActive(true);
}
