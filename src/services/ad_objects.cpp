/*
 * Passes what a scene asks of its ad objects on to the engine's AdService, looked up at each call;
 * without a service that lookup throws. A rewarded ad hands itself over when presented, so the
 * service can return to it later through EarnReward, which runs its bindings.
 */
#include "services/ad_objects.h"

#include "base/names.h"
#include "engine/engine.h"

namespace platform {

void BannerAdObject::Describe(TypeBuilder<BannerAdObject>& t) {
    // An unknown size fails this check with a suggestion of a near name; adSize() itself would
    // quietly fall back to Banner.
    t.Field("size", &BannerAdObject::size).Check([](const BannerAdObject& b) -> Status {
        if (AdSizeNamed(b.size)) return {};
        return Status::Fail("banner size \"" + b.size + "\" is not standard or rect" +
                            DidYouMean(b.size, AdSizeNames()));
    });
}

void InterstitialAdObject::Present() {
    AdService::Of(engine()).PresentInterstitial();
}

void InterstitialAdObject::Describe(TypeBuilder<InterstitialAdObject>& t) {
    t.Operation("Present", &InterstitialAdObject::Present);
}

bool RewardedAdObject::IsReady() const {
    return AdService::Of(engine()).IsReady(FullScreenAd::Kind::Rewarded);
}

void RewardedAdObject::Present() {
    AdService::Of(engine()).PresentRewarded(*this);
}

void RewardedAdObject::EarnReward() {
    CallBindings(*this, onRewardEarned, "reward binding");
}

void RewardedAdObject::Describe(TypeBuilder<RewardedAdObject>& t) {
    // EarnReward is not listed among the operations, as the service calls it directly.
    t.Field("onRewardEarned", &RewardedAdObject::onRewardEarned)
        .Operation("IsReady", &RewardedAdObject::IsReady)
        .Operation("Present", &RewardedAdObject::Present);
}

void RegisterAdTypes(TypeRegistry& registry) {
    registry.Add<BannerAdObject>("BannerAdObject");
    registry.Add<InterstitialAdObject>("InterstitialAdObject");
    registry.Add<RewardedAdObject>("RewardedAdObject");
}

}  // namespace platform
