#include "profile/RewardedManager.h"

#include "ads/MaxSdkManager.h"
#include "animation/tween.h"
#include "engine/engine.h"
#include "level_play/Manager.h"
#include "menus/LevelSelection.h"
#include "profile/Preferences.h"
#include "profile/coins.h"

platform::ComponentRef<RewardedManager> RewardedManager::Instance;

namespace {

// How many buses the unlock operations mark as owned: numbers 0 to 4.
constexpr int kBusCount = 5;

// The panel the alert banner sits in, which is shown and hidden with it.
platform::SceneObject& PanelOf(const platform::SceneObject& banner) {
    if (!banner.parent())
        throw platform::GameError("the alert banner " + banner.path() + " has no panel above it");
    return *banner.parent();
}

}  // namespace

void RewardedManager::Describe(platform::TypeBuilder<RewardedManager>& t) {
    t.Field("coinsText", &RewardedManager::coinsText)
        .Field("alertMessage", &RewardedManager::alertMessage)
        .Field("index", &RewardedManager::index)
        .Field("rewardAmount", &RewardedManager::rewardAmount)
        .Field("claimPanel", &RewardedManager::claimPanel)
        .Field("specialOffer", &RewardedManager::specialOffer)
        .Static("Instance", &RewardedManager::Instance)
        .Operation("ShowRewarded",
                   static_cast<void (RewardedManager::*)(int, int)>(&RewardedManager::ShowRewarded))
        .Operation("ShowRewarded", static_cast<void (RewardedManager::*)()>(&RewardedManager::ShowRewarded))
        .Operation("OnRewardedVideoCompleted", &RewardedManager::OnRewardedVideoCompleted)
        .Operation("ShowAlert", &RewardedManager::ShowAlert)
        .Operation("HideMessage", &RewardedManager::HideMessage)
        .Operation("CoinsAdd", &RewardedManager::CoinsAdd)
        .Operation("CoinsSub", &RewardedManager::CoinsSub)
        .Operation("UnlockLevels", &RewardedManager::UnlockLevels)
        .Operation("OnBusesPurchased", &RewardedManager::OnBusesPurchased)
        .Operation("OnPurchasedEverything", &RewardedManager::OnPurchasedEverything)
        .Operation("OnAllLevelUnlocked", &RewardedManager::OnAllLevelUnlocked)
        .Operation("ReloadScene", &RewardedManager::ReloadScene)
        .OnNewRun([] { Instance.reset(); });
}

void RewardedManager::OnCreated() {
    Instance = Self<RewardedManager>();
    // Writing the balance unchanged stores every key of the profile once a screen has been shown.
    const auto profile = Preferences::Instance();
    profile->Cash(profile->Cash());
    ShowCash(profile->Cash());
}

void RewardedManager::OnEnabled() {
    // Held weakly: the event outlives scenes, and a coin keeper that has gone is never called.
    std::weak_ptr<RewardedManager> weak = Self<RewardedManager>();
    subscription_ = MaxSdkManager::OnRewardedVideoCompleted.Subscribe([weak] {
        if (const auto self = weak.lock())
            self->engine().Guard(self.get(), "rewarded-completion handler",
                                 [&self] { self->OnRewardedVideoCompleted(); });
    });
}

void RewardedManager::OnDisabled() {
    // Also runs when the object leaves the scene, before it goes.
    MaxSdkManager::OnRewardedVideoCompleted.Unsubscribe(subscription_);
    subscription_ = 0;
}

void RewardedManager::ShowRewarded(int id, int reward) {
    index = id;
    rewardAmount = reward;
    MaxSdkManager* ads = MaxSdkManager::Instance();
    if (ads && ads->isRewardedAvailable())
        ads->ShowRewarded();
    else
        ShowAlert("Rewarded Video Not Available At This Time.");
}

void RewardedManager::ShowRewarded() {
    ShowRewarded(0, 100);
}

void RewardedManager::OnRewardedVideoCompleted() {
    engine().log().Write("Complete Rewarded");
    // The pending reward stays: a second completion pays it again.
    if (index != 0) return;
    // The alert comes first; a banner that cannot show it is logged and must not cost the coins.
    engine().Guard(this, "payout alert",
                   [this] { ShowAlert(std::to_string(rewardAmount) + " Coins Added to Your Inventory"); });
    CoinsAdd(rewardAmount);
}

void RewardedManager::ShowAlert(std::string msg) {
    ShowCash(Preferences::Instance()->Cash());
    platform::SceneObject& banner = *alertMessage;
    platform::SceneObject& panel = PanelOf(banner);
    platform::MoveLocalPositionAxis(banner, platform::Axis::X, 0, 1);
    panel.SetActive(true);
    banner.Child(0).Require<platform::Text>().text = std::move(msg);
}

void RewardedManager::HideMessage() {
    platform::SceneObject& banner = *alertMessage;
    platform::SceneObject& panel = PanelOf(banner);
    platform::MoveLocalPositionAxis(banner, platform::Axis::X, -2000, 1);
    // The panel goes at once; the banner slides out unseen and the next alert slides it in from there.
    panel.SetActive(false);
}

void RewardedManager::CoinsAdd(int cash) {
    const auto profile = Preferences::Instance();
    profile->Cash(AddCoins(profile->Cash(), cash));
    ShowCash(profile->Cash());
}

void RewardedManager::CoinsSub(int cash) {
    const auto profile = Preferences::Instance();
    profile->Cash(AddCoins(profile->Cash(), -static_cast<long long>(cash)));
    ShowCash(profile->Cash());
}

void RewardedManager::UnlockLevels(int price) {
    if (Preferences::Instance()->Cash() < price) {
        ShowAlert("You Don't Have Enough Cash");
        return;
    }
    CoinsSub(price);
    // The career counter only; the other modes keep theirs.
    Preferences::Instance()->LevelUnlock(12);
    ShowAlert("All Levels Unlocked Successfully.!");
    CallLater("ReloadScene", 1);
}

void RewardedManager::OnBusesPurchased() {
    // A fresh profile for each bus, so each write lands under that bus's ownership key.
    for (int n = 0; n < kBusCount; ++n) {
        Manager::BusNo = n;
        Preferences::Instance()->BusLocked(1);
    }
}

void RewardedManager::OnPurchasedEverything() {
    for (int n = 0; n < kBusCount; ++n) {
        Manager::BusNo = n;
        engine().log().Write("BussNo " + std::to_string(n) + "Lock" +
                             std::to_string(Preferences::Instance()->BusLocked()));
        Preferences::Instance()->BusLocked(1);
    }
    // Everything bought is granted whatever the screen lacks: the balance and the alert are shown
    // where they can be, and a failure to show them is logged without stopping the grants.
    const auto profile = Preferences::Instance();
    profile->Cash(AddCoins(profile->Cash(), 1000));
    engine().Guard(this, "purchase coin display", [this] { ShowCash(Preferences::Instance()->Cash()); });
    Preferences::Instance()->LevelUnlock(10);
    engine().Guard(this, "purchase alert", [this] { ShowAlert("Everything Unlocked"); });
    Preferences::Instance()->UnlockAll(1);
    Preferences::Instance()->RemoveAds(1);
    specialOffer->Child(0).Require<platform::Button>().interactable = false;
}

void RewardedManager::OnAllLevelUnlocked() {
    // The level count comes from the level-selection screen; without one there is nothing to count.
    if (!LevelSelection::Instance)
        throw platform::GameError("no level-selection screen was shown in this run: no levels to unlock");
    Preferences::Instance()->LevelUnlock(static_cast<int>(LevelSelection::Instance->levels.size()));
    ShowAlert("All Levels Unlocked Successfully.!");
    CallLater("ReloadScene", 1);
}

void RewardedManager::ReloadScene() {
    engine().LoadScene("LevelSelection");
}

void RewardedManager::ShowCash(int cash) {
    coinsText->text = std::to_string(cash);
}
