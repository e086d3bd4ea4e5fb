#pragma once
// The game's one contact with the ad mediation service: it starts the service once per run, keeps
// the standard banner and the medium rectangle, shows interstitials and rewarded videos, turns the
// service's reward notification into `OnRewardedVideoCompleted`, and opens the rate-us and
// more-games pages. Whether advertisements are shown at all is its callers' decision.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/type_registry.h"
#include "services/ad_objects.h"
#include "services/ad_service.h"

// The rewarded-completion event's callback: no arguments, no result.
using CompleteRewarded = std::function<void()>;

// A multicast event: subscribers are called in order of subscription.
class CompleteRewardedEvent {
public:
    using Token = unsigned long long;
    Token Subscribe(CompleteRewarded callback);
    void Unsubscribe(Token token);
    // Calls every subscriber in order; with none it does nothing.
    void Raise() const;
    bool empty() const { return subscribers_.empty(); }
    void Clear() { subscribers_.clear(); }

private:
    // Shared, so that a raise walking its own copy of the list calls the very callbacks subscribed
    // (their state included), and a callback removed while it runs lives until it returns.
    std::vector<std::pair<Token, std::shared_ptr<const CompleteRewarded>>> subscribers_;
    Token next_ = 1;
};

class MaxSdkManager : public platform::Component {
public:
    // The more-games page opened by MoreFun.
    std::string moreFun;
    platform::ComponentRef<platform::BannerAdObject> BannerAd;   // held for the scene only
    platform::ComponentRef<platform::BannerAdObject> ABannerAd;  // held for the scene only
    platform::ComponentRef<platform::InterstitialAdObject> InterstitialAd;
    platform::ComponentRef<platform::RewardedAdObject> RewardedAd;
    std::string GPStartAppID;  // the ad service's application id; read by nothing

    using AdView = platform::MediationManager::AdView;

    // The handle on the service started last; owned here, as the service only watches it.
    static std::shared_ptr<platform::MediationManager> _manager;
    // The views belong to the ad service. Both always come from _manager's service: a view is
    // dropped as soon as that service is replaced or gone, so it is never followed after its
    // service. A view whose size the service has stopped handing out is kept, so that one already
    // on screen can still be hidden; it is not shown again until the service hands it out.
    static AdView* _lastBannerView;   // the standard banner, none until fetched
    static AdView* _lastABannerView;  // the medium rectangle, none until fetched
    static CompleteRewardedEvent OnRewardedVideoCompleted;
    // The registered manager; none once it has left the scene.
    static platform::ComponentRef<MaxSdkManager> _instance;

    // The registered manager; when none is, the first one found in the loaded scenes is
    // registered and kept across scene loads. May be none.
    static MaxSdkManager* Instance();

    // The service's initialisation has completed (or a banner show needs the views): fetch both
    // views and hide them. The arguments are ignored.
    void CreateAdView(bool success, std::string error);
    void ShowBanner();
    void HideBanner();
    void ShowABanner();
    void HideABanner();
    void ShowInterstitial();
    bool isRewardedAvailable();
    // Presents the rewarded video if it is ready.
    void ShowRewarded();
    // Opens the store's details page of this app.
    void RateUs();
    // Opens the more-games page.
    void MoreFun();
    // Bound to the rewarded ad's reward notification: raises OnRewardedVideoCompleted.
    void UserRewarded();

    static void Describe(platform::TypeBuilder<MaxSdkManager>& t);

protected:
    // Registers the first manager of the run (a later one removes its own object) and starts
    // the service.
    void OnCreated() override;

private:
    // The service's initialisation listener: CreateAdView's work, which needs no component, so a
    // manager whose object has gone still has its views fetched.
    static void FetchViews();
    // Stores the view of that size the service hands out (keeping the one on hand when it hands out
    // none) and hides it.
    static void Fetch(AdView*& view, platform::AdSize size);
    // The stored view, or none once it is not a view of _manager's service (dropped then).
    static AdView* Held(AdView*& view);
    // The stored view while the service also hands it out, or none.
    static AdView* Offered(AdView*& view, platform::AdSize size);
    // _manager becomes manager; a stored view not of the new one's service is dropped.
    static void ReplaceManager(std::shared_ptr<platform::MediationManager> manager);
    static void Show(AdView*& view, platform::AdSize size);
    static void Hide(AdView*& view);
};
