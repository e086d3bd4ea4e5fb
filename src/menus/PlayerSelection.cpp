/*
 * Keeps three things in step while the player browses: the index CurrentBus, the model on the
 * stand, and Manager::BusNo, which selects the bus whose ownership flag Preferences::BusLocked
 * reads or writes. After a short wait the first bus is placed and shown; Next and Previous then
 * move the index, replace the model, refresh the figures and show ownership. Buying sets the flag,
 * takes the coins and switches the display to owned without replacing the model. Any new way of
 * changing the bus has to set BusNo before it touches the flag.
 */
#include "menus/PlayerSelection.h"

#include "base/error.h"
#include "base/scoped_value.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "level_play/Manager.h"
#include "menus/HandOver.h"
#include "menus/SimpleSceneFader.h"
#include "menus/screen_links.h"
#include "profile/Preferences.h"
#include "profile/RewardedManager.h"

namespace {

constexpr double kFadeWait = 0.1;   // seconds before the first bus is put on the stand
constexpr int kGarageReward = 100;  // coins the garage's rewarded video pays
// Bus 0's ownership key, read straight from the store on the first visit.
constexpr const char* kFirstBusKey = "BusLocked0";

}  // namespace

std::shared_ptr<PlayerSelection> PlayerSelection::Instance;

void PlayerSelection::Describe(platform::TypeBuilder<PlayerSelection>& t) {
    t.Field("LockImage", &PlayerSelection::LockImage)
        .Field("NextSceneName", &PlayerSelection::NextSceneName)
        .Field("PreviousSceneName", &PlayerSelection::PreviousSceneName)
        .Field("AddReward", &PlayerSelection::AddReward)
        .Field("SelectButton", &PlayerSelection::SelectButton)
        .Field("BuyButton", &PlayerSelection::BuyButton)
        .Field("PreviousButton", &PlayerSelection::PreviousButton)
        .Field("NextButton", &PlayerSelection::NextButton)
        .Field("CurrentBus", &PlayerSelection::CurrentBus)
        .Field("BuyPriceText", &PlayerSelection::BuyPriceText)
        .Field("BuyPriceObj", &PlayerSelection::BuyPriceObj)
        .Field("BusClass", &PlayerSelection::BusClass)
        .Field("AddCoins", &PlayerSelection::AddCoins)
        .Field("busTransform", &PlayerSelection::busTransform)
        .Static("Instance", &PlayerSelection::Instance)
        .Operation("Next", &PlayerSelection::Next)
        .Operation("Previous", &PlayerSelection::Previous)
        .Operation("BuyCar", &PlayerSelection::BuyCar)
        .Operation("HeliDetails", &PlayerSelection::HeliDetails)
        .Operation("UnlockAllBuses", &PlayerSelection::UnlockAllBuses)
        .Operation("GiveReward", &PlayerSelection::GiveReward)
        .Operation("NextScene", &PlayerSelection::NextScene)
        .Operation("PreviousScene", &PlayerSelection::PreviousScene)
        .OnNewRun([] {
            // The static registration outlives its scene, so a new run has to clear it.
            Instance.reset();
            HandOver::ForgetReports();
        });
}

void PlayerSelection::OnCreated() {
    // A registration left by an earlier visit whose scene is gone does not count.
    if (!Instance || platform::HasLeft(*Instance)) {
        Instance = Self<PlayerSelection>();
    } else if (Instance.get() != this) {
        // A second garage gives way to the one still in the scene, but the rest of this method
        // still runs, including the offer.
        object().Destroy();
    }
    screen_links::OfferUnlessAllUnlocked();
}

void PlayerSelection::OnFirstFrame() {
    StartRoutine(waitForFade());
}

platform::Routine PlayerSelection::waitForFade() {
    co_await platform::Wait(kFadeWait);
    // The leading :: is needed because the member BusClass hides the type of the same name inside
    // this class.
    const ::BusClass& bus = platform::At(BusClass, CurrentBus, "PlayerSelection.BusClass");
    OnBus =
        engine().Copy(bus.Bus, busTransform->transform().position(), busTransform->transform().rotation());
    BuyPriceText->text = std::to_string(bus.BusPrice);
    SetInteractable(*PreviousButton, false);
    // A missing key reads as 0, so the flag is written on the first visit and the block is skipped
    // once it holds 1.
    if (engine().store().GetInt(kFirstBusKey, 0) == 0) {
        // Bus 0's flag, whichever bus an earlier browse or unlock of this run left in BusNo.
        const platform::ScopedValue<int> first_bus(Manager::BusNo, 0);
        // BusLocked with an argument stores the flag of the bus in BusNo, which is 0 inside this
        // block; the earlier BusNo comes back at the closing brace.
        Preferences::Instance()->BusLocked(1);
    }
    // No flag is read here: this fits the default CurrentBus of 0, which was made owned just
    // above.
    CurrentCarF();
    HeliDetails(CurrentBus);
}

void PlayerSelection::CurrentCarF() {
    ShowOwnership(true);
}

// Sets every part in both cases, so nothing of the previous bus's display is left over.
void PlayerSelection::ShowOwnership(bool owned) {
    BuyPriceObj->SetActive(!owned);
    LockImage->object().SetActive(!owned);
    SetInteractable(*BuyButton, !owned);
    BuyButton->SetActive(!owned);
    SelectButton->SetActive(owned);
}

// The text widgets belong to the bus entry itself. Enginetxt receives Brake and Controltxt
// receives Grip, so go by the assignments when changing a figure.
void PlayerSelection::HeliDetails(int value) {
    const ::BusClass& bus = platform::At(BusClass, value, "PlayerSelection.BusClass");
    bus.Speedtxt->text = std::to_string(bus.Speed);
    bus.Enginetxt->text = std::to_string(bus.Brake);
    bus.Controltxt->text = std::to_string(bus.Grip);
    bus.Accelrationtxt->text = std::to_string(bus.Accelration);
}

// Works from CurrentBus, which the caller must already have moved. The four figures are not
// written here; the callers follow up with HeliDetails.
void PlayerSelection::PlaceBus() {
    const ::BusClass& bus = platform::At(BusClass, CurrentBus, "PlayerSelection.BusClass");
    if (OnBus) {
        // Off the stand at once; the object itself goes at the end of the frame.
        OnBus->SetActive(false);
        OnBus->Destroy();
    }
    OnBus =
        engine().Copy(bus.Bus, busTransform->transform().position(), busTransform->transform().rotation());
    BuyPriceText->text = std::to_string(bus.BusPrice);
}

void PlayerSelection::Next() {
    // Checked before anything changes: a press past the end leaves the garage as it was.
    platform::At(BusClass, CurrentBus + 1LL, "PlayerSelection.BusClass");
    CurrentBus = CurrentBus + 1;
    // Must come before the BusLocked() call below, which would otherwise report the ownership of
    // the bus just left.
    Manager::BusNo = CurrentBus;
    PlaceBus();
    Preferences::Instance()->CurrentBus(CurrentBus);
    HeliDetails(CurrentBus);
    ShowOwnership(Preferences::Instance()->BusLocked() == 1);
    // With 5 buses, stepping from 3 to 4 reaches 5 - 1 and switches the button off.
    if (CurrentBus >= static_cast<long long>(BusClass.size()) - 1) SetInteractable(*NextButton, false);
    // After a step forward there is a bus to go back to, so this undoes the switch-off made at bus
    // 0.
    SetInteractable(*PreviousButton, true);
}

void PlayerSelection::Previous() {
    // From bus 0 this asks for index -1 and is refused before any state changes, as in Next.
    platform::At(BusClass, CurrentBus - 1LL, "PlayerSelection.BusClass");
    CurrentBus = CurrentBus - 1;
    Manager::BusNo = CurrentBus;
    Preferences::Instance()->CurrentBus(CurrentBus);
    PlaceBus();
    HeliDetails(CurrentBus);
    ShowOwnership(Preferences::Instance()->BusLocked() == 1);
    // Mirrors Next: reaching bus 0 switches this button off, and the step back means a later bus
    // exists again.
    if (CurrentBus <= 0) SetInteractable(*PreviousButton, false);
    SetInteractable(*NextButton, true);
}

void PlayerSelection::BuyCar() {
    const int price = platform::At(BusClass, CurrentBus, "PlayerSelection.BusClass").BusPrice;
    // Cash equal to the price is enough: 500 buys a bus costing 500, 499 only brings up the alert
    // and changes nothing.
    if (Preferences::Instance()->Cash() < price) {
        screen_links::CoinKeeper().ShowAlert("You Don't Have Enough Cash.");
        return;
    }
    // Writes the flag of the bus in BusNo, which Next and Previous keep equal to CurrentBus, the
    // bus whose price was read above.
    Preferences::Instance()->BusLocked(1);
    screen_links::CoinKeeper().CoinsSub(price);
    CurrentCarF();
}

void PlayerSelection::UnlockAllBuses() {
    screen_links::CoinKeeper().OnBusesPurchased();
}

void PlayerSelection::GiveReward() {
    screen_links::CoinKeeper().ShowRewarded(0, kGarageReward);
}

void PlayerSelection::NextScene() {
    SimpleSceneFader::ChangeSceneWithFade(NextSceneName);
}

void PlayerSelection::PreviousScene() {
    SimpleSceneFader::ChangeSceneWithFade(PreviousSceneName);
}

void PlayerSelection::SetInteractable(platform::SceneObject& holder, bool interactable) {
    // The holder itself must carry the Button component. Turning interactable off leaves the
    // object on screen, unlike SetActive(false).
    holder.Require<platform::Button>().interactable = interactable;
}
