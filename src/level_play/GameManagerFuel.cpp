// GameManager: refuelling — the fuel panel with the bus frozen behind it, the 5-second filling,
// and the fuel watch that shows the low-fuel warning and opens the panel when the tank is empty.

#include "engine/engine.h"
#include "level_objects/fuel_tank.h"
#include "level_play/GameManager.h"
#include "physics/rigid_body.h"
#include "vehicle/driving_display.h"
#include "vehicle/vehicle.h"

namespace {

constexpr double kFreezeDelay = 0.5;
constexpr double kFillingSeconds = 5;
// In the tank's own unit, not in percent: the warning shows at or below it, above an empty tank.
constexpr float kLowFuel = 20;
constexpr const char* kEmptyTankLine = "FuelEnd openPanel";

}  // namespace

void GameManager::DescribeRefuelling(platform::TypeBuilder<GameManager>& t) {
    t.Operation("FreezeBusforFuel", &GameManager::FreezeBusforFuel)
        .Operation("FillingFuel", &GameManager::FillingFuel)
        .Operation("UnFreezeBusforFuel", &GameManager::UnFreezeBusforFuel);
}

void GameManager::OnEnabled() {
    // A scene without a driving display has no fuel watch.
    auto* display = engine().FindComponent<platform::DrivingDisplay>();
    if (!display) return;
    // Enabled again, the controller keeps one watch.
    display->RemoveRefreshListeners(*this);
    display->AddRefreshListener(*this, [this](platform::Vehicle& bus) { WatchFuel(bus.fuelTank); });
}

void GameManager::WatchFuel(float tank) {
    if (tank == 0) {
        // An ended level (or a paused one) asks for no fuel: its panel shows, and giving up at the
        // fuel panel is what ended it, so the panel stays shut behind it.
        if (LevelCheck == 1) return;
        // Every frame for as long as the tank stays empty; the warning is left as it was.
        engine().log().Write(kEmptyTankLine);
        Instance.Require("no GameManager to open the fuel panel").FreezeBusforFuel();
        return;
    }
    lowFuelImg->SetActive(tank <= kLowFuel);
}

void GameManager::FreezeBusforFuel() {
    ControlButtons->SetActive(false);
    fuelPanel->SetActive(true);
    StartRoutine(waitForFreeze());
}

platform::Routine GameManager::waitForFreeze() {
    co_await platform::Wait(kFreezeDelay);
    AtBus(Buses, "Buses")->Require<platform::RigidBody>().SetLocks(platform::kLockAll);
}

void GameManager::FillingFuel() {
    // Only the flag: the vehicle's own engine stop is not what the filling does.
    PlayerVehicle(engine()).engineRunning = false;
    StartRoutine(WaitForFilling());
}

platform::Routine GameManager::WaitForFilling() {
    lowFuelImg->Require<platform::CanvasGroup>().alpha = 0;
    FueFillingImg->SetActive(true);
    co_await platform::Wait(kFillingSeconds);
    PlayerVehicle(engine()).engineRunning = true;
    UnFreezeBusforFuel();
    FueFillingImg->SetActive(false);
}

void GameManager::UnFreezeBusforFuel() {
    AtBus(Buses, "Buses")->Require<platform::RigidBody>().SetLocks(platform::kLockNone);
    ControlButtons->SetActive(true);
}
