/*
 * Runs ads on the game's clock: managers wait to be initialised, full-screen ads stay up until
 * their time ends, and events are counted per scene load. Presenting adds an entry to showing_;
 * Advance completes due managers, then ends due ads and pays their rewards. Managers and rewarded
 * objects belong to the game and are held weakly here. Listeners and bindings can call back into
 * the service, so the code settles its own state, and copies the lists it walks, before calling
 * them.
 */
#include "services/ad_service.h"

#include "base/error.h"
#include "services/ad_objects.h"

namespace platform {

namespace {

// Names stand in the order of the AdEvent values, because the lookups convert between index and
// enum both ways. A new event needs its name at the same place; an entry left out would be a null
// pointer.
constexpr std::array<const char*, kAdEventCount> kEventNames = {"interstitial",  "rewarded",   "banner-shown",
                                                                "banner-hidden", "rect-shown", "rect-hidden"};
constexpr std::array<const char*, 2> kSizeNames = {"standard", "rect"};

// The position of the name is the enum value: "rect" is at index 1 of the size names and becomes
// AdSize 1. The match is exact, and an unknown name gives nullopt.
template <typename E, std::size_t N>
std::optional<E> Named(const std::array<const char*, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<E>(i);
    return std::nullopt;
}

template <std::size_t N>
std::vector<std::string> AllNames(const std::array<const char*, N>& names) {
    return {names.begin(), names.end()};
}

std::size_t IndexOf(FullScreenAd::Kind kind) {
    return static_cast<std::size_t>(kind);
}

}  // namespace

const char* AdSizeName(AdSize size) {
    return kSizeNames[static_cast<std::size_t>(size)];
}
std::optional<AdSize> AdSizeNamed(std::string_view name) {
    return Named<AdSize>(kSizeNames, name);
}
std::vector<std::string> AdSizeNames() {
    return AllNames(kSizeNames);
}

const char* AdEventName(AdEvent event) {
    return kEventNames[static_cast<std::size_t>(event)];
}
std::optional<AdEvent> AdEventNamed(std::string_view name) {
    return Named<AdEvent>(kEventNames, name);
}
std::vector<std::string> AdEventNames() {
    return AllNames(kEventNames);
}

// --- Views and managers ---

void MediationManager::AdView::SetActive(bool active) {
    active_ = active;
    const bool banner = size_ == AdSize::Banner;
    // Each call records an event, even when the view was already in that state, so showing a
    // banner twice counts two.
    service_->Record(active ? (banner ? AdEvent::BannerShown : AdEvent::RectShown)
                            : (banner ? AdEvent::BannerHidden : AdEvent::RectHidden));
}

glm::ivec2 MediationManager::AdView::pixels() const {
    return size_ == AdSize::Banner ? glm::ivec2(320, 50) : glm::ivec2(300, 250);
}

glm::vec2 MediationManager::AdView::anchor() const {
    return size_ == AdSize::Banner ? glm::vec2(0.5f, 0.0f) : glm::vec2(0.5f, 0.5f);
}

void MediationManager::Initialise() {
    // Calling again while waiting or when done changes nothing. Even with no delay the listener is
    // not called from here; completion comes from Advance or CompleteInitialisations.
    if (!service_ || initialised_ || pending_) return;
    pending_.emplace(service_->engine_, service_->settings_.initialisationDelay);
}

MediationManager::AdView* MediationManager::ViewFor(AdSize size) const {
    return service_ ? service_->ViewFor(size) : nullptr;
}

// Compares addresses with the service's two own views, whether or not the settings make them
// available.
bool MediationManager::Serves(const AdView* view) const {
    return view && service_ && (view == &service_->banner_ || view == &service_->rectangle_);
}

// --- The service ---

AdService::AdService(Engine& engine, AdSettings settings)
    : engine_(engine), settings_(settings), startTime_(engine.time()) {}

AdService::~AdService() {
    // Managers the game still holds outlive the service; they read it as gone.
    for (const auto& weak : managers_)
        if (auto manager = weak.lock()) manager->service_ = nullptr;
}

AdService& AdService::Of(Engine& engine) {
    if (AdService* service = engine.service<AdService>()) return *service;
    throw GameError("the engine has no ad service");
}

std::shared_ptr<MediationManager> AdService::BuildMediationManager(
    MediationManager::Listener on_initialised) {
    std::shared_ptr<MediationManager> manager(new MediationManager(*this, std::move(on_initialised)));
    // The list holds a weak pointer, so a caller that drops its manager before completion never
    // hears from the listener.
    managers_.push_back(manager);
    return manager;
}

// Completes waiting managers at once, whatever their due time, and tells whether there were any.
bool AdService::CompleteInitialisations() {
    bool any = false;
    const auto managers = managers_;  // a listener may build more
    for (const auto& weak : managers)
        if (auto manager = weak.lock(); manager && manager->pending_) {
            Complete(*manager);
            any = true;
        }
    return any;
}

void AdService::Complete(MediationManager& manager) {
    // The state changes before the listener runs, so the listener finds the manager initialised,
    // and calling Initialise from inside it does nothing.
    manager.pending_.reset();
    manager.initialised_ = true;
    if (!manager.listener_) return;
    BeforeDelivery();
    engine_.Guard(nullptr, "ad initialisation listener", [&] { manager.listener_(true, ""); });
}

MediationManager::AdView* AdService::ViewFor(AdSize size) {
    if (size == AdSize::Banner) return settings_.bannerAvailable ? &banner_ : nullptr;
    return settings_.mediumRectangleAvailable ? &rectangle_ : nullptr;
}

bool AdService::IsReady(FullScreenAd::Kind kind) const {
    const AdReadiness& readiness =
        kind == FullScreenAd::Kind::Interstitial ? settings_.interstitial : settings_.rewarded;
    switch (readiness.mode) {
        case AdReadiness::Mode::Always:
            return true;
        case AdReadiness::Mode::Never:
            return false;
        case AdReadiness::Mode::AfterDelay:
            break;
    }
    // The delay counts from the last show of this kind, or from the service's start before the
    // first. With a delay of 30 and a start at 10, the ad is ready at 40; shown at 45, it is ready
    // again at 75.
    const double since = lastShow_[IndexOf(kind)].value_or(startTime_);
    // The slack keeps a clock that falls a rounding error short from delaying readiness.
    return engine_.time() - since + Engine::kTimeSlack >= readiness.delay;
}

void AdService::PresentInterstitial() {
    if (!IsReady(FullScreenAd::Kind::Interstitial)) return;
    // Taken when the ad opens, so the delay before the next one already runs while this one is on
    // screen.
    lastShow_[IndexOf(FullScreenAd::Kind::Interstitial)] = engine_.time();
    Record(AdEvent::Interstitial);
    showing_.push_back(
        {FullScreenAd::Kind::Interstitial, DueTime(engine_, settings_.interstitialSeconds), {}});
}

void AdService::PresentRewarded(RewardedAdObject& ad) {
    if (!IsReady(FullScreenAd::Kind::Rewarded)) return;
    lastShow_[IndexOf(FullScreenAd::Kind::Rewarded)] = engine_.time();
    Record(AdEvent::Rewarded);
    // Kept after the show has ended, so that EarnReward can still find the object.
    lastRewarded_ = ComponentRef<RewardedAdObject>(ad.Self<RewardedAdObject>());
    showing_.push_back(
        {FullScreenAd::Kind::Rewarded, DueTime(engine_, settings_.rewardedSeconds), lastRewarded_});
}

// Pays a reward on demand, trying the newest rewarded ad on screen, then the last one presented,
// then one found in the engine. It returns false when none of these leads to a live object.
bool AdService::EarnReward() {
    for (auto it = showing_.rbegin(); it != showing_.rend(); ++it) {
        if (it->kind != FullScreenAd::Kind::Rewarded) continue;
        const ComponentRef<RewardedAdObject> source = it->source;
        // A reverse iterator's base() lies one past its element, so next(it).base() is the element
        // itself. Removing the show before paying keeps EndFullScreenAds from paying it again.
        showing_.erase(std::next(it).base());
        if (Reward(source)) return true;
        // The erase has invalidated the iterators, so the loop must not go on to older shows.
        break;
    }
    if (Reward(lastRewarded_)) return true;
    return Reward(ComponentRef<RewardedAdObject>(engine_.FindComponentShared<RewardedAdObject>(true)));
}

bool AdService::Reward(const ComponentRef<RewardedAdObject>& ad) {
    // Held: a binding may let go of the ad object's scene.
    const std::shared_ptr<RewardedAdObject> held = ad.lock();
    if (!held) return false;
    BeforeDelivery();
    held->EarnReward();
    return true;
}

void AdService::BeforeDelivery() {
    // The setting only leads to this log line, written once per service; delivery is the same
    // either way.
    if (settings_.deliverOnMainThread || toldOffThread_) return;
    toldOffThread_ = true;
    engine_.log().Write(
        "Ads: main-thread delivery is off; callbacks arrive in the game's frame all the same");
}

int AdService::Count(AdEvent event) const {
    // Counts from an earlier scene load read as 0 here; Record clears them at the first event of
    // the new load.
    return countedLoad_ == engine_.sceneLoads() ? counts_[static_cast<std::size_t>(event)] : 0;
}

void AdService::Record(AdEvent event) {
    if (countedLoad_ != engine_.sceneLoads()) {
        counts_.fill(0);
        countedLoad_ = engine_.sceneLoads();
    }
    ++counts_[static_cast<std::size_t>(event)];
}

const FullScreenAd* AdService::fullScreen() const {
    // Points into showing_, so it holds only until an ad is presented or ends.
    return showing_.empty() ? nullptr : &showing_.back();
}

bool AdService::CloseInterstitial() {
    // Only the topmost ad can be closed: an interstitial under a rewarded video stays.
    if (showing_.empty() || showing_.back().kind != FullScreenAd::Kind::Interstitial) return false;
    showing_.pop_back();
    return true;
}

// The step is ignored, because due times are compared with the engine's own clock.
void AdService::Advance(double) {
    // Managers built by a listener here were built in this frame and wait for a later one.
    const auto managers = managers_;
    for (const auto& weak : managers)
        if (auto manager = weak.lock(); manager && manager->pending_ && manager->pending_->Reached(engine_))
            Complete(*manager);
    std::erase_if(managers_, [](const std::weak_ptr<MediationManager>& m) { return m.expired(); });
    EndFullScreenAds();
}

void AdService::EndFullScreenAds() {
    std::vector<FullScreenAd> ended;
    std::vector<FullScreenAd> still;
    // Splits the ads into two lists and keeps their order in each.
    for (FullScreenAd& ad : showing_) (ad.ends.Reached(engine_) ? ended : still).push_back(std::move(ad));
    // Put back before any reward is paid, so an ad presented by a binding joins the current list
    // while the loop below walks a local one.
    showing_ = std::move(still);
    // Rewards last: a reward binding may present again.
    for (const FullScreenAd& ad : ended)
        if (ad.kind == FullScreenAd::Kind::Rewarded && settings_.autoReward) Reward(ad.source);
}

}  // namespace platform
