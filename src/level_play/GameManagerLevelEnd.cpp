// GameManager: parking, the level clear with its unlock rule and reward, the failure, and their
// panels.

#include "ads/MaxSdkManager.h"
#include "base/error.h"
#include "engine/engine.h"
#include "level_play/GameManager.h"
#include "menus/GameModeSelection.h"
#include "menus/HandOver.h"
#include "physics/rigid_body.h"
#include "profile/Preferences.h"
#include "profile/RewardedManager.h"
#include "profile/coins.h"

namespace {

// A mode's unlock counter: its getter and setter on the profile; none for open world and others.
struct UnlockCounter {
    int (Preferences::*read)() const = nullptr;
    void (Preferences::*write)(int) = nullptr;
};

UnlockCounter CounterOf(int mode) {
    switch (mode) {
        case GameMode::Free:
            return {&Preferences::SchoolLevelUnlock, &Preferences::SchoolLevelUnlock};
        case GameMode::Career:
            return {&Preferences::LevelUnlock, &Preferences::LevelUnlock};
        case GameMode::Parking:
            return {&Preferences::ParkingLevelUnlock, &Preferences::ParkingLevelUnlock};
        case GameMode::Hurdle:
            return {&Preferences::HurdleLevelUnlock, &Preferences::HurdleLevelUnlock};
        default:
            return {};
    }
}

}  // namespace

void GameManager::StopBusForParking() {
    StartRoutine(waitForParking());
}

platform::Routine GameManager::waitForParking() {
    co_await platform::Wait(1);
    DriveCamera->SetActive(false);
    AtBus(BusRotateCamera, "BusRotateCamera")->SetActive(true);
    ControlButtons->SetActive(false);
    // A parked bus is held completely: the level is being counted as cleared and the showcase
    // camera looks at it, so a bus still rolling must not glide out of its bay or turn away.
    SetBusLocks(platform::kLockAll);
    co_await platform::Wait(5);
    OnLevelClear();
}

void GameManager::OnLevelClear() {
    const int level = Preferences::Instance()->Level();
    engine().log().Write("asd11''" + std::to_string(level));
    if (LevelCheck == 1) return;
    // The latch closes when the clear ends, however it ends: a clear that failed part-way has paid
    // what it paid, and a later one must not pay again.
    struct CloseLatch {
        ~CloseLatch() { LevelCheck = 1; }
    } const close_latch;
    MiniMap->SetActive(false);
    const int levels = HandOver::LevelCount(static_cast<int>(LevelThings.size()));
    if (const UnlockCounter counter = CounterOf(GameModeSelection::mode); counter.read) {
        const int unlocked = (*Preferences::Instance().*counter.read)();
        if (unlocked == level + 1 && unlocked < levels)
            (*Preferences::Instance().*counter.write)(unlocked + 1);
    }
    if (level + 1 >= levels) nextButton->SetActive(false);
    const int cash = AddCoins(Preferences::Instance()->Cash(), kClearReward);
    Preferences::Instance()->Cash(cash);
    RewardedManager::Instance.Require("no RewardedManager for the coin display").coinsText->text =
        std::to_string(cash);
    platform::At(EndCutScens, level, "EndCutScens")->SetActive(true);
}

void GameManager::LevelCompletePanel() {
    StartRoutine(WaitForLevelPanel());
}

platform::Routine GameManager::WaitForLevelPanel() {
    CountTimerValue();
    co_await platform::Wait(1);
    LevelcompletePanel->SetActive(true);
    if (AdsShown()) {
        Ads().ShowInterstitial();
        Ads().ShowABanner();
    }
}

void GameManager::CountTimerValue() {
    storeTlTime = engine().random().Range(150, 250);
    StoreTlText->text = std::to_string(storeTlTime);
    StoreRmTime = engine().random().Range(25, 90);
    StoreRmTxt->text = std::to_string(StoreRmTime);
    TotalCoin->text = std::to_string(kClearReward);
    TotalReward->text = std::to_string(kClearReward);
}

void GameManager::OnlevelFailed() {
    if (LevelCheck == 1) return;
    StartRoutine(WaitForLevelFailedPanel());
    MiniMap->SetActive(false);
    ControllerBtn->SetActive(false);
    lowFuelImg->Require<platform::CanvasGroup>().alpha = 0;
    LevelCheck = 1;
}

platform::Routine GameManager::WaitForLevelFailedPanel() {
    co_await platform::Wait(1);
    CompleteCointxt->text = "Coins Earned" + std::to_string(Preferences::Instance()->Cash());
    LevelFialedPaned->SetActive(true);
    if (AdsShown()) Ads().ShowInterstitial();
}
