/*
 * Reads the stored purchases once, at creation, to set up banners, purchase buttons and the offer.
 * After that each button handler passes its request on to the scene fader, the advertisement
 * manager, the coin keeper or the profile. The handlers do not refresh the display.
 */
#include "menus/ScriptMainuManager.h"

#include "ads/MaxSdkManager.h"
#include "engine/engine.h"
#include "menus/SimpleSceneFader.h"
#include "menus/screen_links.h"
#include "profile/Preferences.h"
#include "profile/RewardedManager.h"

namespace {

constexpr int kMenuReward = 100;  // coins the menu's rewarded video pays

}  // namespace

void ScriptMainuManager::Describe(platform::TypeBuilder<ScriptMainuManager>& t) {
    t.Field("NextSceneName", &ScriptMainuManager::NextSceneName)
        .Field("removeAdsButton", &ScriptMainuManager::removeAdsButton)
        .Field("unlockAllButton", &ScriptMainuManager::unlockAllButton)
        .Operation("Play", &ScriptMainuManager::Play)
        .Operation("MoreGames", &ScriptMainuManager::MoreGames)
        .Operation("RateUs", &ScriptMainuManager::RateUs)
        .Operation("Privacy", &ScriptMainuManager::Privacy)
        .Operation("GiveReward", &ScriptMainuManager::GiveReward)
        .Operation("SpecialOfferActive", &ScriptMainuManager::SpecialOfferActive)
        .Operation("RemoveAds", &ScriptMainuManager::RemoveAds);
}

void ScriptMainuManager::OnCreated() {
    if (Preferences::Instance()->RemoveAds() == 0) {
        MaxSdkManager& ads = screen_links::Ads();
        ads.ShowBanner();
        ads.HideABanner();
    }
    if (Preferences::Instance()->UnlockAll() == 1) {
        // Buttons are only hidden here, never shown, so they must start out visible in the scene
        // to appear at all.
        removeAdsButton->SetActive(false);
        unlockAllButton->SetActive(false);
    }
    // Either purchase hides this button: unlocking everything, handled above, or removing
    // advertisements alone.
    if (Preferences::Instance()->RemoveAds() == 1) removeAdsButton->SetActive(false);
    screen_links::OfferUnlessAllUnlocked();
}

void ScriptMainuManager::Play() {
    SimpleSceneFader::ChangeSceneWithFade(NextSceneName);
}

void ScriptMainuManager::MoreGames() {
    screen_links::Ads().MoreFun();
}

void ScriptMainuManager::RateUs() {
    screen_links::Ads().RateUs();
}

void ScriptMainuManager::Privacy() {
    engine().OpenAddress(CITYBUS_PRIVACY_ADDRESS);
}

void ScriptMainuManager::GiveReward() {
    screen_links::CoinKeeper().ShowRewarded(0, kMenuReward);
}

void ScriptMainuManager::SpecialOfferActive() {
    screen_links::CoinKeeper().specialOffer->SetActive(true);
}

void ScriptMainuManager::RemoveAds() {
    // The form with an argument stores the value; OnCreated reads it back through the form without
    // one.
    Preferences::Instance()->RemoveAds(1);
}
