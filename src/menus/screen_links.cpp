/*
 * Looks up the shared managers afresh at each call and turns a missing one into an error, so
 * callers get a reference they need not test.
 */
#include "menus/screen_links.h"

#include "ads/MaxSdkManager.h"
#include "engine/scene_object.h"
#include "profile/Preferences.h"
#include "profile/RewardedManager.h"

namespace screen_links {

MaxSdkManager& Ads() {
    MaxSdkManager* ads = MaxSdkManager::Instance();
    if (!ads) throw platform::GameError("no MaxSdkManager in the loaded scenes");
    return *ads;
}

RewardedManager& CoinKeeper() {
    return RewardedManager::Instance.Require("no RewardedManager on this screen");
}

void OfferUnlessAllUnlocked() {
    // The keeper is looked up only when the offer is due.
    if (Preferences::Instance()->UnlockAll() != 1) CoinKeeper().specialOffer->SetActive(true);
}

}  // namespace screen_links
