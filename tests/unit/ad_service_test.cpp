// The simulated ad service: initialisation that completes on a later frame, the banner views by
// size, readiness, interstitials and rewarded videos with their reward binding, the counts of
// what was shown per scene, and the log line when main-thread delivery is off.

#include "services/ad_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/runner.h"
#include "services/ad_objects.h"
#include "ui/widgets.h"
#include "unit/engine_fixture.h"

namespace {

using platform::AdEvent;
using platform::AdReadiness;
using platform::AdService;
using platform::AdSize;
using platform::FullScreenAd;
using platform::MediationManager;

// Shows an interstitial from its creation handler, as a screen does when its scene loads.
class PresentsOnCreation : public platform::Component {
public:
    // Adds no settings, so a scene's JSON gives this component nothing but its type name.
    static void Describe(platform::TypeBuilder<PresentsOnCreation>&) {}

protected:
    // Runs while the scene is still loading, which lets a test check that a show made this early
    // is counted for the new scene and not for the one being left.
    void OnCreated() override { AdService::Of(engine()).PresentInterstitial(); }
};

// The scene's ad objects; the reward plays the chime.
const char* kAdsScene = R"({"objects": [
  {"name": "Ads", "components": [
     {"type": "BannerAdObject", "size": "rect"},
     {"type": "InterstitialAdObject"},
     {"type": "RewardedAdObject",
      "onRewardEarned": [{"object": "/Chime", "component": "SoundSource", "operation": "Play"}]}]},
  {"name": "Chime", "components": [{"type": "SoundSource", "clip": "chime"}]}
]})";

// A listener's calls: the frame each came in, and what it was told.
struct Told {
    // One entry for each call, so the size is the number of calls and an empty list means the
    // listener was never called.
    std::vector<long long> frames;
    bool success = false;
    // Starts as a text no listener is expected to pass, so the empty error of a success can be
    // told apart from no call at all.
    std::string error = "unset";
};

// Gives each test an engine with its ad service, and short ways to reach the ad objects of the
// scene in kAdsScene. The lookups go by path on every call, so they still hold after a test loads
// the scene again.
class AdServiceTest : public enginetest::EngineTest {
public:
    AdServiceTest() {
        // Scene JSON names components by text, so the type has to be registered before a test
        // loads the scene that uses it.
        platform::Types().Add<PresentsOnCreation>("PresentsOnCreation");
        // Delivery is switched on so that the notice about it being off stays out of the log. The
        // delivery test near the end sets both values itself.
        ads().settings().deliverOnMainThread = true;
    }

    // Asks the engine for its service on each call, so a service that a test puts in with
    // AddService is the one found from then on.
    AdService& ads() { return AdService::Of(engine); }
    void LoadAds() { LoadJson(kAdsScene, "Ads"); }
    platform::RewardedAdObject& rewarded() { return Obj("/Ads").Require<platform::RewardedAdObject>(); }
    platform::InterstitialAdObject& interstitial() {
        return Obj("/Ads").Require<platform::InterstitialAdObject>();
    }
    int chimes() { return Obj("/Chime").Require<platform::SoundSource>().plays(); }

    // A manager whose listener notes its calls in told, initialised now.
    std::shared_ptr<MediationManager> Started(Told& told) {
        // The listener holds told by reference, so the caller must declare its Told before the
        // manager and keep it for as long as the manager may still call.
        auto manager = ads().BuildMediationManager([this, &told](bool success, std::string error) {
            told.frames.push_back(engine.frameCount());
            told.success = success;
            told.error = std::move(error);
        });
        // Building a manager does not start it; the delay runs from this call. The caller must
        // keep the returned pointer, since a manager nobody holds never calls its listener.
        manager->Initialise();
        return manager;
    }
};

// --- Initialisation ---

TEST_F(AdServiceTest, InitialisationCompletesOnALaterFrameOnceItsDelayHasPassed) {
    struct Case {
        double delay;
        long long silentFrames;  // 60 fps frames that pass without the listener
    };
    // At 60 frames a second a delay of 0.5 s falls due on frame 30, so 29 frames stay silent. A
    // delay of 1 s leaves 59 silent. With no delay the very next frame delivers, but still not the
    // Initialise call itself.
    for (const Case c : {Case{0.5, 29}, Case{0, 0}, Case{1, 59}}) {
        SCOPED_TRACE(c.delay);
        ads().settings().initialisationDelay = c.delay;
        Told told;
        const auto manager = Started(told);
        EXPECT_TRUE(told.frames.empty()) << "called within Initialise";
        engine.RunFrames(c.silentFrames);
        EXPECT_TRUE(told.frames.empty()) << "called before its delay";
        EXPECT_FALSE(manager->initialised());
        engine.RunFrame();
        EXPECT_EQ(told.frames, std::vector<long long>{engine.frameCount()});
        EXPECT_TRUE(told.success);
        EXPECT_EQ(told.error, "");
        EXPECT_TRUE(manager->initialised());
        // Starting a manager that has already completed must not call the listener again. The 60
        // frames that follow last one second, as long as the longest delay in the table, so a
        // second call would show up here.
        manager->Initialise();
        engine.RunFrames(60);
        EXPECT_EQ(told.frames.size(), 1u) << "told more than once";
    }
}

TEST_F(AdServiceTest, AManagerStartedWithinAFrameCompletesInALaterFrame) {
    ads().settings().initialisationDelay = 0;
    Told inner;
    // Declared outside the listener so that the inner manager stays alive after the listener
    // returns; held only inside, it would be let go of and never complete.
    std::shared_ptr<MediationManager> second;
    Told outer;
    const auto first = ads().BuildMediationManager([&](bool, std::string) {
        outer.frames.push_back(engine.frameCount());
        // With a delay of 0 the inner manager is due at once, while the service is still
        // delivering the outer one. It must wait for the next frame, or a listener that keeps
        // starting managers could hold up a single frame without end.
        second = Started(inner);
    });
    first->Initialise();
    engine.RunFrame();
    ASSERT_EQ(outer.frames.size(), 1u);
    EXPECT_TRUE(inner.frames.empty()) << "a manager started in step 5 completed in the same step";
    engine.RunFrame();
    EXPECT_EQ(inner.frames, std::vector<long long>{outer.frames[0] + 1});
}

TEST_F(AdServiceTest, WhatAPerFrameHandlerStartsArrivesInTheNextFrame) {
    LoadAds();
    ads().settings().initialisationDelay = 0;
    Told told;
    std::shared_ptr<MediationManager> manager;
    long long started = 0;
    // This handler runs in every frame, and the test on manager makes it act in the first one
    // only. Without it each frame would replace the manager and present another video.
    NewProbe("Game").When(enginetest::Handler::Frame, [&](enginetest::Probe&) {
        if (manager) return;
        started = engine.frameCount();
        manager = Started(told);
        rewarded().Present();
    });
    engine.RunFrame();
    EXPECT_TRUE(told.frames.empty());
    EXPECT_EQ(chimes(), 0) << "earned in the frame it was presented";
    engine.RunFrame();
    // The initialisation started in frame N is told in frame N + 1, and the reward of the video
    // presented beside it arrives in that same frame.
    EXPECT_EQ(told.frames, std::vector<long long>{started + 1});
    EXPECT_EQ(chimes(), 1);
}

TEST_F(AdServiceTest, ANewerManagerLeavesTheOlderOneToCompleteButALetGoManagerIsSilent) {
    Told older, newer, dropped;
    const auto a = Started(older);
    const auto b = Started(newer);
    // The returned pointer is a temporary and dies at the end of this statement, so its manager is
    // gone before any frame runs. The listener in dropped must then stay untouched.
    Started(dropped);  // let go of at once
    engine.RunFor(0.5);
    EXPECT_EQ(older.frames.size(), 1u);
    EXPECT_EQ(newer.frames.size(), 1u);
    EXPECT_TRUE(dropped.frames.empty());
}

TEST_F(AdServiceTest, PendingInitialisationsCompleteAtOnceWhenAskedAndOnlyOnce) {
    Told first, second;
    const auto a = Started(first);
    const auto b = Started(second);
    // Returns true when at least one initialisation was waiting. Both listeners are called inside
    // this call, without a frame being run.
    EXPECT_TRUE(ads().CompleteInitialisations());
    EXPECT_EQ(first.frames.size(), 1u);
    EXPECT_EQ(second.frames.size(), 1u);
    // Nothing is pending any more, so the result is false. The second of frames that follows would
    // reveal a timer still left from the original delay.
    EXPECT_FALSE(ads().CompleteInitialisations());
    engine.RunFor(1);
    EXPECT_EQ(first.frames.size(), 1u);
    EXPECT_EQ(second.frames.size(), 1u);
}

TEST_F(AdServiceTest, AFailingListenerIsOneLogLine) {
    // An exception from game code must not escape from the frame. It becomes a log line that names
    // the listener, and the manager counts as done, so the next frame does not try it again.
    const auto manager =
        ads().BuildMediationManager([](bool, std::string) { throw platform::GameError("no views"); });
    manager->Initialise();
    engine.RunFor(0.5);
    EXPECT_EQ(Errors(), std::vector<std::string>{"error: the game, ad initialisation listener: no views"});
    engine.RunFrame();
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(AdServiceTest, AListenerMayLetGoOfItsOwnManager) {
    std::shared_ptr<MediationManager> held;
    int calls = 0;
    held = ads().BuildMediationManager([&](bool, std::string error) {
        // Drops the test's only pointer to the manager while its listener is still running. The
        // lines after it use the captures and the error text, so both the listener and its
        // argument have to survive until it returns.
        held.reset();
        ++calls;
        EXPECT_EQ(error, "");
    });
    held->Initialise();
    engine.RunFor(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(held, nullptr);
    // A manager released from inside its own listener must not be left behind as pending.
    EXPECT_FALSE(ads().CompleteInitialisations());
}

TEST_F(AdServiceTest, AManagerThatOutlivesItsEngineHandsOutNoViews) {
    std::shared_ptr<MediationManager> kept;
    {
        platform::Engine other;
        // A null listener is accepted, which suits a caller that only wants views. The view is
        // checked while the engine lives, so the null result later can only come from the engine
        // having gone.
        kept = AdService::Of(other).BuildMediationManager(nullptr);
        ASSERT_NE(kept->ViewFor(AdSize::Banner), nullptr);
    }
    EXPECT_EQ(kept->ViewFor(AdSize::Banner), nullptr);
    // Starting a manager without its engine does nothing: there are no frames to complete it in,
    // so it stays uninitialised.
    kept->Initialise();
    EXPECT_FALSE(kept->initialised());
}

// --- Banner views ---

TEST_F(AdServiceTest, EachSizeHasOneViewForEveryManagerWithItsOwnPixelsAndPlace) {
    // The views belong to the service and not to a manager, so a and b get the same pointer for
    // the same size. A game that builds a second manager can therefore still hide a banner that
    // the first one showed.
    const auto a = ads().BuildMediationManager(nullptr);
    const auto b = ads().BuildMediationManager(nullptr);
    MediationManager::AdView* banner = a->ViewFor(AdSize::Banner);
    MediationManager::AdView* rect = a->ViewFor(AdSize::MediumRectangle);
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(rect, nullptr);
    EXPECT_NE(banner, rect);
    EXPECT_EQ(a->ViewFor(AdSize::Banner), banner);
    EXPECT_EQ(b->ViewFor(AdSize::Banner), banner);
    EXPECT_EQ(b->ViewFor(AdSize::MediumRectangle), rect);
    EXPECT_EQ(banner->size(), AdSize::Banner);
    EXPECT_EQ(banner->pixels(), glm::ivec2(320, 50));
    // The anchor is a fraction of the screen, so 0.5 across is the middle. The two sizes differ in
    // the second value, 0 for the banner and 0.5 for the rectangle, which puts the rectangle in
    // the centre.
    EXPECT_EQ(banner->anchor(), glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(rect->size(), AdSize::MediumRectangle);
    EXPECT_EQ(rect->pixels(), glm::ivec2(300, 250));
    EXPECT_EQ(rect->anchor(), glm::vec2(0.5f, 0.5f));
}

// The counts record calls and not changes of state. The rectangle gets false, true, false, which
// makes one RectShown and two RectHidden although it was hidden to begin with.
TEST_F(AdServiceTest, ViewsShowAndHideAndEveryCallIsRecordedUnderItsSize) {
    MediationManager::AdView& banner = *ads().ViewFor(AdSize::Banner);
    MediationManager::AdView& rect = *ads().ViewFor(AdSize::MediumRectangle);
    EXPECT_FALSE(banner.active());
    EXPECT_FALSE(rect.active());
    banner.SetActive(true);
    EXPECT_TRUE(banner.active());
    EXPECT_FALSE(rect.active());
    rect.SetActive(false);  // already hidden: still a call the game made
    rect.SetActive(true);
    rect.SetActive(false);
    EXPECT_FALSE(rect.active());
    EXPECT_EQ(ads().Count(AdEvent::BannerShown), 1);
    EXPECT_EQ(ads().Count(AdEvent::BannerHidden), 0);
    EXPECT_EQ(ads().Count(AdEvent::RectShown), 1);
    EXPECT_EQ(ads().Count(AdEvent::RectHidden), 2);
}

TEST_F(AdServiceTest, ASizeSwitchedOffHasNoView) {
    const auto manager = ads().BuildMediationManager(nullptr);
    // Changed after the manager was built, which shows that availability is looked up on each
    // ViewFor call. Each switch affects its own size only.
    ads().settings().mediumRectangleAvailable = false;
    EXPECT_EQ(manager->ViewFor(AdSize::MediumRectangle), nullptr);
    EXPECT_NE(manager->ViewFor(AdSize::Banner), nullptr);
    ads().settings().bannerAvailable = false;
    EXPECT_EQ(ads().ViewFor(AdSize::Banner), nullptr);
}

TEST_F(AdServiceTest, BannerObjectsNameTheirSizeAndAnUnknownSizeDoesNotLoad) {
    LoadAds();
    EXPECT_EQ(Obj("/Ads").Require<platform::BannerAdObject>().adSize(), AdSize::MediumRectangle);
    const platform::Status added = engine.library().AddScene(
        "BadBanner",
        R"({"objects": [{"name": "B", "components": [{"type": "BannerAdObject", "size": "rec"}]}]})");
    // A bad size may be refused when the scene is added or when it is loaded. Whichever status
    // failed is kept, so the test asks only that the scene does not load and that the message
    // helps.
    const platform::Status loaded = added ? engine.LoadScene("BadBanner") : added;
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().find("banner size \"rec\" is not standard or rect (did you mean \"rect\"?)"),
              std::string::npos)
        << loaded.error();
    // A failed load leaves the scene that was active before in place.
    EXPECT_EQ(engine.activeSceneName(), "Ads");
}

// --- Readiness and presenting ---

TEST_F(AdServiceTest, ReadinessFollowsTheSettingsForEachKind) {
    for (const FullScreenAd::Kind kind : {FullScreenAd::Kind::Interstitial, FullScreenAd::Kind::Rewarded}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // A service of its own for each kind, so nothing shown or set in the first round reaches
        // the second. In the second round the engine's clock already stands at about one second,
        // yet After(1) still needs 60 more frames, as it counts from this service's start.
        AdService service(engine);  // starts now, at the engine's current time
        AdReadiness& readiness = kind == FullScreenAd::Kind::Interstitial ? service.settings().interstitial
                                                                          : service.settings().rewarded;
        EXPECT_TRUE(service.IsReady(kind)) << "ready by default";
        readiness = AdReadiness::Never();
        EXPECT_FALSE(service.IsReady(kind));

        readiness = AdReadiness::After(1);
        EXPECT_FALSE(service.IsReady(kind));
        engine.RunFrames(59);
        EXPECT_FALSE(service.IsReady(kind));
        engine.RunFrame();
        EXPECT_TRUE(service.IsReady(kind)) << "one second after the service started";
    }
}

TEST_F(AdServiceTest, ReadinessAfterADelayCountsFromTheLastShowOfItsKind) {
    LoadAds();
    ads().settings().interstitial = AdReadiness::After(1);
    ads().settings().rewarded = AdReadiness::After(1);
    // Before the first show the delay counts from the start of the service, so a second has to
    // pass or the Present below would be refused.
    engine.RunFor(1);
    interstitial().Present();
    EXPECT_FALSE(ads().IsReady(FullScreenAd::Kind::Interstitial));
    EXPECT_TRUE(rewarded().IsReady()) << "a show of one kind holds up only its own kind";
    // Asked again in the same frame, before the one second wait is over, so it is ignored and the
    // count stays at 1.
    interstitial().Present();
    EXPECT_EQ(ads().Count(AdEvent::Interstitial), 1) << "shown again before it was ready";
    engine.RunFrames(59);
    EXPECT_FALSE(ads().IsReady(FullScreenAd::Kind::Interstitial));
    engine.RunFrame();
    EXPECT_TRUE(ads().IsReady(FullScreenAd::Kind::Interstitial));
}

TEST_F(AdServiceTest, PresentingWhatIsNotReadyShowsRecordsAndEarnsNothing) {
    LoadAds();
    ads().settings().interstitial = AdReadiness::Never();
    ads().settings().rewarded = AdReadiness::Never();
    EXPECT_FALSE(rewarded().IsReady());
    interstitial().Present();
    rewarded().Present();
    EXPECT_EQ(ads().fullScreen(), nullptr);
    // Gives a reward that was wrongly scheduled the time to arrive before the counts and the chime
    // are checked.
    engine.RunFor(1);
    EXPECT_EQ(ads().Count(AdEvent::Interstitial), 0);
    EXPECT_EQ(ads().Count(AdEvent::Rewarded), 0);
    EXPECT_EQ(chimes(), 0);
}

TEST_F(AdServiceTest, AnInterstitialPlaceholderEndsByItselfAfterItsTime) {
    LoadAds();
    ads().settings().interstitialSeconds = 2;
    interstitial().Present();
    EXPECT_EQ(ads().Count(AdEvent::Interstitial), 1);
    ASSERT_NE(ads().fullScreen(), nullptr);
    EXPECT_EQ(ads().fullScreen()->kind, FullScreenAd::Kind::Interstitial);
    // Two seconds are 120 frames: after 119 the placeholder is still up, and the next one takes it
    // down without any call from the game.
    engine.RunFrames(119);
    EXPECT_NE(ads().fullScreen(), nullptr);
    engine.RunFrame();
    EXPECT_EQ(ads().fullScreen(), nullptr);
}

TEST_F(AdServiceTest, ThePlayerClosesAnInterstitialButNotARewardedVideo) {
    LoadAds();
    ads().settings().interstitialSeconds = 5;
    ads().settings().rewardedSeconds = 4;
    EXPECT_FALSE(ads().CloseInterstitial()) << "nothing on screen";
    interstitial().Present();
    engine.RunFor(1);
    ASSERT_NE(ads().fullScreen(), nullptr);
    // One second into a five second interstitial leaves 1 elapsed and 4 remaining. The tolerance
    // of 0.02 s is slightly more than one frame at 60 a second.
    EXPECT_NEAR(ads().fullScreen()->ends.Elapsed(engine), 1, 0.02);
    EXPECT_NEAR(ads().fullScreen()->ends.Remaining(engine), 4, 0.02) << "what its countdown shows";
    EXPECT_TRUE(ads().CloseInterstitial());
    EXPECT_EQ(ads().fullScreen(), nullptr);

    rewarded().Present();
    // Returns false and leaves the video running. Were it closed here, the reward tied to its end
    // would be lost; the five seconds below outlast its four, and the chime then plays once.
    EXPECT_FALSE(ads().CloseInterstitial()) << "a video runs to its reward";
    ASSERT_NE(ads().fullScreen(), nullptr);
    engine.RunFor(5);
    EXPECT_EQ(ads().fullScreen(), nullptr);
    EXPECT_EQ(chimes(), 1);
}

TEST_F(AdServiceTest, ARewardedVideoEarnsItsRewardThroughTheBindingWhenItEnds) {
    struct Case {
        double seconds;
        long long framesBefore;  // frames that pass with the video still on screen
    };
    // A video of 0 s is still on screen after Present and ends in the next frame. One of 1 s stays
    // for 59 frames and pays in the sixtieth.
    for (const Case c : {Case{0, 0}, Case{1, 59}}) {
        SCOPED_TRACE(c.seconds);
        // Loading the scene again gives a fresh chime and fresh counts, so the second round can
        // expect the same totals as the first.
        LoadAds();
        ads().settings().rewardedSeconds = c.seconds;
        rewarded().Present();
        EXPECT_EQ(ads().Count(AdEvent::Rewarded), 1);
        EXPECT_EQ(chimes(), 0) << "earned within Present";
        engine.RunFrames(c.framesBefore);
        ASSERT_NE(ads().fullScreen(), nullptr);
        EXPECT_EQ(ads().fullScreen()->kind, FullScreenAd::Kind::Rewarded);
        EXPECT_EQ(chimes(), 0);
        engine.RunFrame();
        EXPECT_EQ(chimes(), 1);
        EXPECT_EQ(ads().fullScreen(), nullptr);
        engine.RunFor(2);
        EXPECT_EQ(chimes(), 1);
    }
}

TEST_F(AdServiceTest, WithoutAutoRewardOnlyAnExplicitRewardPays) {
    LoadAds();
    // A video now ends without paying. The chime goes to 1 with the first EarnReward, stays at 1
    // when the video ends, and reaches 2 with the second EarnReward.
    ads().settings().autoReward = false;
    EXPECT_TRUE(ads().EarnReward()) << "with nothing presented, the scene's rewarded ad object is told";
    EXPECT_EQ(chimes(), 1);
    rewarded().Present();
    engine.RunFor(1);
    EXPECT_EQ(ads().fullScreen(), nullptr) << "the video ended";
    EXPECT_EQ(chimes(), 1) << "and earned nothing";
    EXPECT_TRUE(ads().EarnReward());
    EXPECT_EQ(chimes(), 2);
}

TEST_F(AdServiceTest, AnExplicitRewardEndsTheVideoOnScreenSoItPaysOnce) {
    LoadAds();
    ads().settings().rewardedSeconds = 5;
    rewarded().Present();
    engine.RunFrame();
    // Pays at once and takes the video off the screen. The six seconds below run past its five
    // second length, so a second payment at its usual end would be noticed.
    EXPECT_TRUE(ads().EarnReward());
    EXPECT_EQ(chimes(), 1);
    EXPECT_EQ(ads().fullScreen(), nullptr);
    engine.RunFor(6);
    EXPECT_EQ(chimes(), 1);
}

TEST_F(AdServiceTest, ARewardWhoseAdObjectHasLeftIsNotDelivered) {
    LoadAds();
    ads().settings().rewardedSeconds = 0.5;
    rewarded().Present();
    // Only the ad object goes; the chime is a separate object and stays to be checked. The video's
    // half second ends within the run below, finds nobody to tell, and logs no error.
    Obj("/Ads").Destroy();
    engine.RunFor(1);
    EXPECT_EQ(chimes(), 0);
    EXPECT_TRUE(Errors().empty());
    EXPECT_FALSE(ads().EarnReward()) << "no rewarded ad object is left to tell";
}

TEST_F(AdServiceTest, AFailingRewardBindingIsOneLogLineAndTheOthersStillRun) {
    AddScene("Broken", R"({"objects": [
      {"name": "Ads", "components": [{"type": "RewardedAdObject", "onRewardEarned": [
         {"object": "/Chime", "component": "SoundSource", "operation": "Ring"},
         {"object": "/Chime", "component": "SoundSource", "operation": "Play"}]}]},
      {"name": "Chime", "components": [{"type": "SoundSource"}]}]})");
    ASSERT_TRUE(engine.LoadScene("Broken"));
    // The bindings run in the order listed. Ring fails and is logged with the object and binding
    // it came from, then Play still sounds the chime.
    rewarded().Present();
    engine.RunFrame();
    EXPECT_EQ(chimes(), 1);
    ASSERT_EQ(Errors().size(), 1u);
    // A search allowed to match only at position 0 tests how the line starts, which leaves the
    // wording of the reason free.
    EXPECT_EQ(Errors()[0].rfind("error: RewardedAdObject on /Ads, reward binding SoundSource.Ring: ", 0), 0u)
        << Errors()[0];
}

// --- Counts per scene ---

TEST_F(AdServiceTest, CountsStartAfreshWithEachSceneAndIncludeItsCreationShows) {
    LoadAds();
    interstitial().Present();
    ads().ViewFor(AdSize::Banner)->SetActive(true);
    EXPECT_EQ(ads().Count(AdEvent::Interstitial), 1);
    // The counts must be cleared after the old scene and before the new scene's creation handlers.
    // Never cleared they would read 2 here, and cleared after the handlers they would read 0.
    AddScene("Screen", R"({"objects": [{"name": "Menu", "components": [{"type": "PresentsOnCreation"}]}]})");
    ASSERT_TRUE(engine.LoadScene("Screen"));
    EXPECT_EQ(ads().Count(AdEvent::Interstitial), 1) << "the new scene's own show, and only that";
    // The banner is still up, but no call to show it was made in this scene, so its count is 0.
    EXPECT_EQ(ads().Count(AdEvent::BannerShown), 0);
    EXPECT_TRUE(ads().ViewFor(AdSize::Banner)->active()) << "a banner stays up across scenes";
    LoadAds();
    EXPECT_EQ(ads().Count(AdEvent::Interstitial), 0);
}

// --- Delivery ---

TEST_F(AdServiceTest, WithMainThreadDeliveryOffTheFirstCallbackSaysSoOnce) {
    const std::string line =
        "Ads: main-thread delivery is off; callbacks arrive in the game's frame all the same";
    for (const bool on_main_thread : {true, false}) {
        SCOPED_TRACE(on_main_thread);
        // Takes the place of the engine's service, so each round begins with the notice unsaid.
        // The fixture's setting went to the earlier service, which is why the round sets delivery
        // again.
        engine.AddService(std::make_unique<AdService>(engine));  // one that has said nothing yet
        LoadAds();
        // The whole log is compared at the end, so lines written while loading have to go first.
        engine.log().Clear();
        ads().settings().deliverOnMainThread = on_main_thread;
        Told told;
        const auto manager = Started(told);
        // Two videos and one initialisation make three callbacks in all, yet the notice may appear
        // only once. The callbacks themselves arrive the same way in both rounds.
        rewarded().Present();
        engine.RunFor(0.5);
        rewarded().Present();
        engine.RunFrame();
        EXPECT_EQ(told.frames.size(), 1u);
        EXPECT_EQ(chimes(), 2);
        EXPECT_EQ(engine.log().Lines(),
                  on_main_thread ? std::vector<std::string>{} : std::vector<std::string>{line});
    }
}

// --- Scripts ---

TEST(AdsScriptTest, InitCompleteCompletesThePendingInitialisationAndNeedsOne) {
    SetUpGame();
    scenario::RunOptions options;
    // Keeps the managers alive while the script runs; one let go of at the end of prepare would
    // leave nothing pending for the script to complete.
    std::vector<std::shared_ptr<MediationManager>> managers;
    options.prepare = [&](platform::Engine& engine) {
        managers.push_back(AdService::Of(engine).BuildMediationManager(
            [&engine](bool, std::string) { engine.log().Write("initialised"); }));
        managers.back()->Initialise();
    };
    std::ostringstream out;
    const int failures = scenario::RunScenarios({{"t.scenario",
                                                  "expect no-log \"initialised\"\n"
                                                  "ads init-complete\n"
                                                  "expect log \"initialised\"\n"
                                                  "ads init-complete\n"
                                                  "ads ready video true\n"}},
                                                options, out);
    EXPECT_EQ(out.str(),
              "error: t.scenario:4: no ad initialisation is pending\n"
              "error: t.scenario:5: unknown ad kind \"video\" (known: rewarded, interstitial)\n"
              "2 passed, 2 failed\n");
    EXPECT_EQ(failures, 2);
}

}  // namespace
