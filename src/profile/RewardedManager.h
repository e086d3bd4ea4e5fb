#pragma once
// The coin keeper of a screen: shows the balance, adds and takes coins, requests rewarded videos
// and pays them out, runs the unlock purchases, and tells the player what cannot be done in a
// sliding alert banner.

#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

class RewardedManager : public platform::Component {
public:
    platform::ComponentRef<platform::Text> coinsText;  // the coin balance
    // The alert banner: its parent is the panel shown and hidden, its first child carries the text.
    platform::ObjectRef alertMessage;
    int index = 0;                     // the reward id of the pending rewarded video
    int rewardAmount = 0;              // its coin amount
    platform::ObjectRef claimPanel;    // shown by no operation here
    platform::ObjectRef specialOffer;  // its first child carries the offer's button
    // The coin keeper created last; none once its scene has gone.
    static platform::ComponentRef<RewardedManager> Instance;

    // Remembers the reward and requests a rewarded video, or says none is available.
    void ShowRewarded(int id, int reward);
    // The same with reward id 0 and 100 coins.
    void ShowRewarded();
    // Pays out the pending reward when a rewarded video completes.
    void OnRewardedVideoCompleted();
    // Shows a message in the alert banner.
    void ShowAlert(std::string msg);
    // Hides the alert banner.
    void HideMessage();
    // Adds (takes) coins and shows the balance; the balance saturates at the ends of the int range.
    void CoinsAdd(int cash);
    void CoinsSub(int cash);
    // Buys the career level unlock for price coins.
    void UnlockLevels(int price);
    // Marks buses 0 to 4 as owned.
    void OnBusesPurchased();
    // Unlocks buses, coins, levels and the no-advertisements flag.
    void OnPurchasedEverything();
    // Unlocks every career level of the level-selection screen.
    void OnAllLevelUnlocked();

    static void Describe(platform::TypeBuilder<RewardedManager>& t);

protected:
    // Becomes Instance, stores the profile with the balance unchanged and shows the balance.
    void OnCreated() override;
    // Only an enabled coin keeper hears rewarded completions; leaving the scene disables it first.
    void OnEnabled() override;
    void OnDisabled() override;

private:
    // Loads "LevelSelection" directly; called by name one second after an unlock.
    void ReloadScene();
    void ShowCash(int cash);

    unsigned long long subscription_ = 0;
};
