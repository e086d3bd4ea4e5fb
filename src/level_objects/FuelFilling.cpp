#include "level_objects/FuelFilling.h"

#include <charconv>
#include <string>

#include "level_objects/FuelStation.h"
#include "level_objects/fuel_tank.h"
#include "level_play/GameManager.h"
#include "profile/Preferences.h"
#include "profile/RewardedManager.h"

namespace {

// The shortest text that reads back as the same float, with no fixed number of decimals:
// "10", "50", "33.333332".
std::string GeneralNumber(float value) {
    char digits[32];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}

// The gauge's fraction, tank / capacity, and the percentage: the float nearest to tank / capacity
// × 100, so a third of a tank reads 33.333332. A tank of no size holds none.
float TankShare(const platform::Vehicle& vehicle) {
    return vehicle.fuelCapacity > 0 ? vehicle.fuelTank / vehicle.fuelCapacity : 0.0f;
}
float FuelPercentage(const platform::Vehicle& vehicle) {
    if (!(vehicle.fuelCapacity > 0)) return 0;
    return static_cast<float>(static_cast<double>(vehicle.fuelTank) / vehicle.fuelCapacity * 100.0);
}

RewardedManager& CoinKeeper() {
    return RewardedManager::Instance.Require("no RewardedManager for the fuel panel's coins");
}

}  // namespace

void FuelFilling::Describe(platform::TypeBuilder<FuelFilling>& t) {
    t.Field("CurrentCash", &FuelFilling::CurrentCash)
        .Field("CurrentFuel", &FuelFilling::CurrentFuel)
        .Field("CurrentFuelImg", &FuelFilling::CurrentFuelImg)
        .Field("LowFuelInstruction", &FuelFilling::LowFuelInstruction)
        .Operation("UpdateFigures", &FuelFilling::UpdateFigures)
        .Operation("Fill", &FuelFilling::Fill)
        .Operation("Close", &FuelFilling::Close);
}

void FuelFilling::OnFirstFrame() {
    UpdateFigures();
}

void FuelFilling::UpdateFigures() {
    CurrentCash->text = std::to_string(Preferences::Instance()->Cash());
    const platform::Vehicle& bus = PlayerVehicle(engine());
    CurrentFuel->text = GeneralNumber(FuelPercentage(bus)) + "%";
    CurrentFuelImg->SetFillAmount(TankShare(bus));
}

void FuelFilling::Fill() {
    if (Preferences::Instance()->Cash() < kFillPrice) {
        CoinKeeper().ShowAlert("Not Enough Coins");
        return;
    }
    CoinKeeper().CoinsSub(kFillPrice);
    // Before the tank is filled: the balance is the new one, the fuel figures the old ones.
    UpdateFigures();
    // The station fills the bus standing in it. An empty tank out on the road opens this panel
    // with no bus at the station: the player's bus is filled here, so the coins buy the tank.
    FuelStation* station = FuelStation::Instance.get();
    if (station && station->targetVehicle) {
        station->Filling();
    } else {
        FillTank(PlayerVehicle(engine()));
    }
    GameManager::Instance.Require("no GameManager to run the filling").FillingFuel();
    object().SetActive(false);
}

void FuelFilling::Close() {
    StartRoutine(delayInLevelOver());
}

platform::Routine FuelFilling::delayInLevelOver() {
    LowFuelInstruction->SetActive(true);
    co_await platform::Wait(kLevelOverDelay);
    GameManager::Instance.Require("no GameManager to fail the level").OnlevelFailed();
    object().SetActive(false);
}
