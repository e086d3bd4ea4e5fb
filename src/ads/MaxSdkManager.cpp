#include "ads/MaxSdkManager.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "engine/opener.h"
#include "engine/services.h"

using platform::AdSize;

// --- The rewarded-completion event ---

CompleteRewardedEvent::Token CompleteRewardedEvent::Subscribe(CompleteRewarded callback) {
    const Token token = next_++;
    subscribers_.emplace_back(token, std::make_shared<const CompleteRewarded>(std::move(callback)));
    return token;
}

void CompleteRewardedEvent::Unsubscribe(Token token) {
    std::erase_if(subscribers_, [token](const auto& subscriber) { return subscriber.first == token; });
}

void CompleteRewardedEvent::Raise() const {
    // Walk a copy: a subscriber may add or remove subscribers, itself included. One removed before
    // its turn is not called (a coin keeper disabled by an earlier one must not pay); one added
    // now is called from the next raise on.
    const auto subscribers = subscribers_;
    for (const auto& [token, callback] : subscribers) {
        const bool still = std::any_of(subscribers_.begin(), subscribers_.end(),
                                       [token = token](const auto& s) { return s.first == token; });
        if (still) (*callback)();
    }
}

// --- The ads wrapper ---

std::shared_ptr<platform::MediationManager> MaxSdkManager::_manager;
MaxSdkManager::AdView* MaxSdkManager::_lastBannerView = nullptr;
MaxSdkManager::AdView* MaxSdkManager::_lastABannerView = nullptr;
CompleteRewardedEvent MaxSdkManager::OnRewardedVideoCompleted;
platform::ComponentRef<MaxSdkManager> MaxSdkManager::_instance;

void MaxSdkManager::Describe(platform::TypeBuilder<MaxSdkManager>& t) {
    t.Field("moreFun", &MaxSdkManager::moreFun)
        .Field("BannerAd", &MaxSdkManager::BannerAd)
        .Field("ABannerAd", &MaxSdkManager::ABannerAd)
        .Field("InterstitialAd", &MaxSdkManager::InterstitialAd)
        .Field("RewardedAd", &MaxSdkManager::RewardedAd)
        .Field("GPStartAppID", &MaxSdkManager::GPStartAppID)
        .Static("_instance", &MaxSdkManager::_instance)
        .Operation("CreateAdView", &MaxSdkManager::CreateAdView)
        .Operation("ShowBanner", &MaxSdkManager::ShowBanner)
        .Operation("HideBanner", &MaxSdkManager::HideBanner)
        .Operation("ShowABanner", &MaxSdkManager::ShowABanner)
        .Operation("HideABanner", &MaxSdkManager::HideABanner)
        .Operation("ShowInterstitial", &MaxSdkManager::ShowInterstitial)
        .Operation("isRewardedAvailable", &MaxSdkManager::isRewardedAvailable)
        .Operation("ShowRewarded", &MaxSdkManager::ShowRewarded)
        .Operation("RateUs", &MaxSdkManager::RateUs)
        .Operation("MoreFun", &MaxSdkManager::MoreFun)
        .Operation("UserRewarded", &MaxSdkManager::UserRewarded)
        .OnNewRun([] {
            // The views go with the service of the run that fetched them.
            _lastBannerView = nullptr;
            _lastABannerView = nullptr;
            _manager.reset();
            OnRewardedVideoCompleted.Clear();
            _instance.reset();
        });
}

MaxSdkManager* MaxSdkManager::Instance() {
    if (MaxSdkManager* registered = _instance.get()) return registered;
    if (!platform::HasCurrentEngine()) return nullptr;
    _instance = platform::CurrentEngine().FindComponentShared<MaxSdkManager>();
    if (_instance) _instance->object().KeepAcrossLoads();
    return _instance.get();
}

void MaxSdkManager::OnCreated() {
    if (!_instance) {
        _instance = Self<MaxSdkManager>();
        object().KeepAcrossLoads();
    } else if (_instance->objectOrNull() != &object()) {
        object().Destroy();
    }
    // Every manager, the one that removes itself too, starts the service afresh.
    platform::AdService& ads = platform::AdService::Of(engine());
    ads.settings().deliverOnMainThread = true;
    std::shared_ptr<platform::MediationManager> manager =
        ads.BuildMediationManager([](bool, std::string) { FetchViews(); });
    manager->Initialise();
    ReplaceManager(std::move(manager));
}

void MaxSdkManager::CreateAdView(bool, std::string) {
    FetchViews();
}

void MaxSdkManager::FetchViews() {
    Fetch(_lastBannerView, AdSize::Banner);
    Fetch(_lastABannerView, AdSize::MediumRectangle);
}

void MaxSdkManager::Fetch(AdView*& view, AdSize size) {
    // A size no longer handed out keeps the view on hand, so one still on screen is hidden here too.
    AdView* handed_out = _manager ? _manager->ViewFor(size) : nullptr;
    view = handed_out ? handed_out : Held(view);
    if (view) view->SetActive(false);
}

MaxSdkManager::AdView* MaxSdkManager::Held(AdView*& view) {
    // Only compared, never followed, until _manager's service is known to own it.
    if (!_manager || !_manager->Serves(view)) view = nullptr;
    return view;
}

MaxSdkManager::AdView* MaxSdkManager::Offered(AdView*& view, AdSize size) {
    AdView* held = Held(view);
    return held && held == _manager->ViewFor(size) ? held : nullptr;
}

void MaxSdkManager::ReplaceManager(std::shared_ptr<platform::MediationManager> manager) {
    // Check the stored views against the old manager first: a service freed since may have been
    // followed by a new one at the same place, whose views the stale pointers would seem to be.
    Held(_lastBannerView);
    Held(_lastABannerView);
    _manager = std::move(manager);
    // A manager of the same service shares its views; one of another service does not.
    Held(_lastBannerView);
    Held(_lastABannerView);
}

void MaxSdkManager::Show(AdView*& view, AdSize size) {
    if (!Offered(view, size)) FetchViews();
    if (AdView* shown = Offered(view, size)) shown->SetActive(true);
}

void MaxSdkManager::Hide(AdView*& view) {
    // A view on screen is hidden even when the service no longer hands out its size.
    if (AdView* hidden = Held(view)) hidden->SetActive(false);
}

void MaxSdkManager::ShowBanner() {
    Show(_lastBannerView, AdSize::Banner);
}

void MaxSdkManager::HideBanner() {
    Hide(_lastBannerView);
}

void MaxSdkManager::ShowABanner() {
    Show(_lastABannerView, AdSize::MediumRectangle);
}

void MaxSdkManager::HideABanner() {
    Hide(_lastABannerView);
}

void MaxSdkManager::ShowInterstitial() {
    InterstitialAd->Present();
}

bool MaxSdkManager::isRewardedAvailable() {
    // A scene without a rewarded ad object has no video to offer.
    return RewardedAd && RewardedAd->IsReady();
}

void MaxSdkManager::ShowRewarded() {
    if (isRewardedAvailable()) RewardedAd->Present();
}

void MaxSdkManager::RateUs() {
    engine().OpenAddress(std::string(platform::StoreAddress()) +
                         "/store/apps/details?id=" + platform::AppPackageId());
}

void MaxSdkManager::MoreFun() {
    engine().OpenAddress(moreFun);
}

void MaxSdkManager::UserRewarded() {
    OnRewardedVideoCompleted.Raise();
}
