#pragma once
// The ad mediation service, simulated. There is no ad network on a desktop: banners, interstitials
// and rewarded videos are shown offline and deterministically, as the settings say. Every callback
// (an initialisation completing, a reward earned) arrives in the engine's frame, at step 5
// (docs/frame.md), and never inside the call that asked for it.
//
// The renderer reads the two banner views (size in pixels, default screen position, shown or
// hidden) and the full-screen placeholder; tests and scenarios read the counts of what was shown
// since the scene loaded. The scene's handles on the service are the ad objects (ad_objects.h).

#include <array>
#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/due_time.h"
#include "engine/engine.h"
#include "engine/ref.h"

namespace platform {

class AdService;
class RewardedAdObject;

// The two banner sizes: the standard phone banner and the medium rectangle.
enum class AdSize { Banner, MediumRectangle };
// "standard" and "rect", as scene data and scripts name them.
const char* AdSizeName(AdSize size);
std::optional<AdSize> AdSizeNamed(std::string_view name);
std::vector<std::string> AdSizeNames();

// What the service records: every show, and every show or hide of a banner view.
enum class AdEvent { Interstitial, Rewarded, BannerShown, BannerHidden, RectShown, RectHidden };
inline constexpr std::size_t kAdEventCount = 6;
// "interstitial", "rewarded", "banner-shown", "banner-hidden", "rect-shown", "rect-hidden".
const char* AdEventName(AdEvent event);
std::optional<AdEvent> AdEventNamed(std::string_view name);
std::vector<std::string> AdEventNames();

// When a full-screen ad of one kind is ready to be shown.
struct AdReadiness {
    enum class Mode { Always, Never, AfterDelay };
    Mode mode = Mode::Always;
    // AfterDelay: seconds of game time since the service started, or since the last show of this kind.
    double delay = 0;

    static AdReadiness Always() { return {}; }
    static AdReadiness Never() { return {Mode::Never, 0}; }
    static AdReadiness After(double seconds) { return {Mode::AfterDelay, seconds}; }
};

struct AdSettings {
    // The game sets it before it builds a manager. Callbacks arrive in the engine's frame, on the
    // main thread, either way; with the flag off the first one also writes one log line saying so.
    bool deliverOnMainThread = false;
    // Seconds of game time from Initialise to the listener.
    double initialisationDelay = 0.5;
    AdReadiness interstitial;
    AdReadiness rewarded;
    // How long an interstitial's full-screen placeholder stays up.
    double interstitialSeconds = 3;
    // The length of a rewarded video; the reward is earned when it ends (0: at the next frame's step 5).
    double rewardedSeconds = 0;
    // Off: a video that ends earns nothing, and only EarnReward (the script's `ads reward`) does.
    bool autoReward = true;
    // Off: ViewFor gives none for that size.
    bool bannerAvailable = true;
    bool mediumRectangleAvailable = true;
};

// What the game holds after starting the service: it completes its initialisation later and hands
// out the banner views.
class MediationManager {
public:
    using Listener = std::function<void(bool success, std::string error)>;

    // A banner view of one size. The service owns one per size, shared by all its managers, for as
    // long as the engine runs; it starts hidden.
    class AdView {
    public:
        AdSize size() const { return size_; }
        bool active() const { return active_; }
        // Shows or hides the view; every call is recorded, also one that changes nothing.
        void SetActive(bool active);
        // Its size on screen in pixels: 320x50 for the banner, 300x250 for the medium rectangle.
        glm::ivec2 pixels() const;
        // Where it sits (no operation moves it), as a screen anchor from (0,0) bottom left to (1,1) top
        // right: the banner at the bottom centre, the medium rectangle at the centre.
        glm::vec2 anchor() const;

    private:
        friend class AdService;
        AdView(AdService& service, AdSize size) : service_(&service), size_(size) {}

        AdService* service_;
        AdSize size_;
        bool active_ = false;
    };

    // Starts initialising and returns at once; the listener is called with success on a later frame,
    // once the service's initialisation delay has passed. Later calls do nothing.
    void Initialise();
    bool initialised() const { return initialised_; }
    // The view of that size, the same one each time; none when the service has that size switched off.
    AdView* ViewFor(AdSize size) const;
    // Whether view is one of the views of this manager's service, that service still there: then it
    // may be shown or hidden, whether or not the service hands out its size at the moment. The
    // pointer is only compared, so a stale one is safe to ask about.
    bool Serves(const AdView* view) const;

private:
    friend class AdService;
    MediationManager(AdService& service, Listener listener)
        : service_(&service), listener_(std::move(listener)) {}

    AdService* service_;  // none once the service has gone
    Listener listener_;
    std::optional<DueTime> pending_;
    bool initialised_ = false;
};

// A full-screen ad on screen now.
struct FullScreenAd {
    enum class Kind { Interstitial, Rewarded };
    Kind kind;
    DueTime ends;
    ComponentRef<RewardedAdObject> source;  // a rewarded video: whose reward it earns
};

class AdService : public EngineService {
public:
    explicit AdService(Engine& engine, AdSettings settings = {});
    ~AdService() override;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // The engine's ad service; a GameError if it has none.
    static AdService& Of(Engine& engine);

    AdSettings& settings() { return settings_; }

    // A new manager whose listener is told when its initialisation completes. Every manager built
    // completes on its own: a newer one does not silence an older one's listener (both run, in the
    // order built), and a manager let go of before it completes never calls its listener.
    std::shared_ptr<MediationManager> BuildMediationManager(MediationManager::Listener on_initialised);
    // Completes every pending initialisation now, in the order built; whether there was one.
    bool CompleteInitialisations();

    // The banner view of that size, or none when the settings switch that size off.
    MediationManager::AdView* ViewFor(AdSize size);

    // Whether a full-screen ad of that kind is ready, by the settings.
    bool IsReady(FullScreenAd::Kind kind) const;
    // Show an interstitial if one is ready. Not ready: nothing is shown and nothing recorded.
    void PresentInterstitial();
    // Show ad's rewarded video if one is ready; its reward is earned when the video ends. Not ready:
    // nothing is shown, recorded or earned.
    void PresentRewarded(RewardedAdObject& ad);
    // The reward is earned now: a rewarded video on screen ends with its reward; with none on screen,
    // the rewarded ad object presented last is told, or, when there is none (or it has left the
    // scene), the first rewarded ad object of the loaded scenes. Whether an ad object was told.
    bool EarnReward();

    // How often the event happened since the current scene began loading (so the shows of its own
    // creation handlers count for it), whoever made the call.
    int Count(AdEvent event) const;
    // The full-screen ad drawn now, the one presented last of those still on screen; none if none is.
    const FullScreenAd* fullScreen() const;
    // The player closes the interstitial drawn now, before its time is up (its close button).
    // Whether there was one: a rewarded video on top is not closed, it runs to its reward.
    bool CloseInterstitial();

    void Advance(double seconds) override;

private:
    friend class MediationManager;
    friend class MediationManager::AdView;

    void Record(AdEvent event);
    // Callers hold the manager, so that a listener letting go of it does not end it mid-call.
    void Complete(MediationManager& manager);
    // Tell ad that its reward was earned; whether it was still there to be told.
    bool Reward(const ComponentRef<RewardedAdObject>& ad);
    // Before a callback: the one log line when main-thread delivery is off.
    void BeforeDelivery();
    void EndFullScreenAds();

    Engine& engine_;
    AdSettings settings_;
    double startTime_;
    MediationManager::AdView banner_{*this, AdSize::Banner};
    MediationManager::AdView rectangle_{*this, AdSize::MediumRectangle};
    std::vector<std::weak_ptr<MediationManager>> managers_;  // in the order built
    std::vector<FullScreenAd> showing_;                      // in the order presented
    std::array<std::optional<double>, 2> lastShow_;          // by kind: the game time of the last show
    ComponentRef<RewardedAdObject> lastRewarded_;
    std::array<int, kAdEventCount> counts_{};
    long long countedLoad_ = 0;  // the engine's scene load that counts_ belong to
    bool toldOffThread_ = false;
};

}  // namespace platform
