#pragma once
// The ad objects a scene holds: banners of a size, an interstitial and a rewarded video. They are
// the scene's handles on the ad service (ad_service.h), which shows them; the banners on screen
// are the service's views, not these objects.

#include <optional>
#include <string>
#include <vector>

#include "engine/binding_call.h"
#include "engine/component.h"
#include "engine/type_registry.h"
#include "services/ad_service.h"

namespace platform {

// A banner held by the scene, of a size: "standard" (the 320x50 phone banner) or "rect" (the
// 300x250 medium rectangle).
class BannerAdObject : public Component {
public:
    std::string size = "standard";

    AdSize adSize() const { return AdSizeNamed(size).value_or(AdSize::Banner); }

    static void Describe(TypeBuilder<BannerAdObject>& t);
};

// A full-screen interstitial.
class InterstitialAdObject : public Component {
public:
    // Shows the interstitial if one is ready; the game does not wait for it to close.
    void Present();

    static void Describe(TypeBuilder<InterstitialAdObject>& t);
};

// A rewarded video: the player watches it to the end and earns a reward.
class RewardedAdObject : public Component {
public:
    // The calls made when the reward is earned, in order: an operation of a component by name.
    std::vector<ClickBinding> onRewardEarned;

    // Whether a rewarded video is ready to be shown.
    bool IsReady() const;
    // Shows the rewarded video if one is ready, otherwise nothing; the reward is earned when it ends.
    void Present();
    // The reward was earned: makes the calls of onRewardEarned. The ad service calls it.
    void EarnReward();

    static void Describe(TypeBuilder<RewardedAdObject>& t);
};

// Register the ad object types.
void RegisterAdTypes(TypeRegistry& registry);

}  // namespace platform
