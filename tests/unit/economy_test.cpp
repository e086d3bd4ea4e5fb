// The coin economy's own rules: the rewarded-completion event's order and what a subscriber may do
// to it while it is raised, coin keepers that have left never being paid, the ads wrapper's banner
// views never followed after their service has gone yet always hidden while it is there, and how
// the wrapper is found; a payout's alert shown before its coins are added.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ads/MaxSdkManager.h"
#include "profile/RewardedManager.h"
#include "services/ad_service.h"
#include "store/store.h"
#include "ui/widgets.h"
#include "unit/engine_fixture.h"

namespace {

using platform::AdEvent;
using platform::AdService;
using platform::AdSize;

// --- The event ---

// Three subscribers that note their number; the first also does something to the event once.
class EventTest : public ::testing::Test {
public:
    using Action = std::function<void(EventTest&)>;

    void SubscribeNumbered(int n, Action once = nullptr) {
        tokens.push_back(event.Subscribe([this, n, once]() mutable {
            calls.push_back(n);
            if (once) std::exchange(once, nullptr)(*this);
        }));
    }
    std::vector<int> Raise() {
        calls.clear();
        event.Raise();
        return calls;
    }

    CompleteRewardedEvent event;
    std::vector<CompleteRewardedEvent::Token> tokens;
    std::vector<int> calls;
};

TEST_F(EventTest, CallsSubscribersInTheOrderTheySubscribedAndNobodyOnceUnsubscribed) {
    EXPECT_TRUE(Raise().empty());
    for (int n : {3, 1, 2}) SubscribeNumbered(n);
    EXPECT_EQ(Raise(), (std::vector<int>{3, 1, 2}));
    event.Unsubscribe(tokens[1]);
    event.Unsubscribe(tokens[1]);  // twice is harmless
    EXPECT_EQ(Raise(), (std::vector<int>{3, 2}));
    event.Unsubscribe(tokens[0]);
    event.Unsubscribe(tokens[2]);
    EXPECT_TRUE(event.empty());
    EXPECT_TRUE(Raise().empty());
}

struct DuringRaise {
    const char* what;
    EventTest::Action firstDoes;
    std::vector<int> thisRaise;
    std::vector<int> nextRaise;

    friend void PrintTo(const DuringRaise& c, std::ostream* os) { *os << c.what; }
};

class EventChangedWhileRaised : public EventTest, public ::testing::WithParamInterface<DuringRaise> {};

TEST_P(EventChangedWhileRaised, RemovedOnesAreSkippedAndAddedOnesWaitForTheNextRaise) {
    SubscribeNumbered(1, GetParam().firstDoes);
    SubscribeNumbered(2);
    SubscribeNumbered(3);
    EXPECT_EQ(Raise(), GetParam().thisRaise);
    EXPECT_EQ(Raise(), GetParam().nextRaise);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventChangedWhileRaised,
    ::testing::Values(
        DuringRaise{
            "RemovesALaterOne", [](EventTest& t) { t.event.Unsubscribe(t.tokens[1]); }, {1, 3}, {1, 3}},
        DuringRaise{
            "RemovesItself", [](EventTest& t) { t.event.Unsubscribe(t.tokens[0]); }, {1, 2, 3}, {2, 3}},
        DuringRaise{"AddsOne", [](EventTest& t) { t.SubscribeNumbered(4); }, {1, 2, 3}, {1, 2, 3, 4}},
        DuringRaise{"ClearsAll", [](EventTest& t) { t.event.Clear(); }, {1}, {}},
        DuringRaise{"RaisesAgain", [](EventTest& t) { t.event.Raise(); }, {1, 1, 2, 3, 2, 3}, {1, 2, 3}}),
    [](const ::testing::TestParamInfo<DuringRaise>& info) { return std::string(info.param.what); });

// --- Coin keepers ---

const char* kKeeperScene = R"({"objects": [
  {"name": "Keeper",
   "components": [{"type": "RewardedManager", "coinsText": "/Keeper/Coins", "alertMessage": "/Keeper/Panel/Banner"}],
   "children": [
     {"name": "Coins", "components": [{"type": "Text"}]},
     {"name": "Panel", "children": [
       {"name": "Banner", "children": [{"name": "Message", "components": [{"type": "Text"}]}]}]}]}
]})";

const char* kEmptyScene = R"({"objects": [{"name": "Nothing"}]})";

class EconomyTest : public enginetest::EngineTest {
public:
    EconomyTest() {
        AddScene("Keeper", kKeeperScene);
        AddScene("Empty", kEmptyScene);
    }
    void Load(const std::string& scene) {
        ASSERT_TRUE(engine.LoadScene(scene).ok());
        engine.RunFrame();
    }
    long Lines(const std::string& line) {
        const auto& lines = engine.log().Lines();
        return std::count(lines.begin(), lines.end(), line);
    }
};

struct KeeperGoes {
    const char* how;
    std::function<void(EconomyTest&)> go;

    friend void PrintTo(const KeeperGoes& c, std::ostream* os) { *os << c.how; }
};

class KeeperOutOfPlay : public EconomyTest, public ::testing::WithParamInterface<KeeperGoes> {};

TEST_P(KeeperOutOfPlay, IsNeverPaidThoughSomethingStillHoldsIt) {
    Load("Keeper");
    // Held as the static Instance holds the last one, so only its unsubscribing keeps it from pay.
    const std::shared_ptr<RewardedManager> held = RewardedManager::Instance;
    ASSERT_TRUE(held);
    GetParam().go(*this);
    MaxSdkManager::OnRewardedVideoCompleted.Raise();
    EXPECT_EQ(Lines("Complete Rewarded"), 0);
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeeperOutOfPlay,
    ::testing::Values(KeeperGoes{"SceneUnloaded", [](EconomyTest& t) { t.Load("Empty"); }},
                      KeeperGoes{"ObjectDestroyed",
                                 [](EconomyTest& t) {
                                     t.Obj("/Keeper").Destroy();
                                     t.engine.RunFrame();
                                 }},
                      KeeperGoes{"ObjectDeactivated",
                                 [](EconomyTest& t) { t.Obj("/Keeper").SetActive(false); }}),
    [](const ::testing::TestParamInfo<KeeperGoes>& info) { return std::string(info.param.how); });

TEST_F(EconomyTest, OnlyTheCurrentScreensKeeperIsPaid) {
    Load("Keeper");
    const std::shared_ptr<RewardedManager> first = RewardedManager::Instance;
    Load("Keeper");
    ASSERT_NE(RewardedManager::Instance, first);
    RewardedManager::Instance->ShowRewarded(0, 30);  // no ads wrapper: not available, nothing pending
    MaxSdkManager::OnRewardedVideoCompleted.Raise();
    EXPECT_EQ(Lines("Complete Rewarded"), 1);
    EXPECT_EQ(Obj("/Keeper/Coins").Require<platform::Text>().text, "30");
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

// A memory store that tells every int written, as the profile writes them, while it is written.
class WatchedStore final : public platform::KeyValueStore {
public:
    std::function<void(const std::string& key, int value)> onSetInt;

    int GetInt(const std::string& key, int fallback) const override { return inner_->GetInt(key, fallback); }
    std::string GetString(const std::string& key, const std::string& fallback) const override {
        return inner_->GetString(key, fallback);
    }
    bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
    void SetInt(const std::string& key, int value) override {
        inner_->SetInt(key, value);
        if (onSetInt) onSetInt(key, value);
    }
    void SetString(const std::string& key, const std::string& value) override {
        inner_->SetString(key, value);
    }
    void DeleteKey(const std::string& key) override { inner_->DeleteKey(key); }
    void DeleteAll() override { inner_->DeleteAll(); }
    void Flush() override { inner_->Flush(); }

private:
    std::unique_ptr<platform::KeyValueStore> inner_ = platform::MakeMemoryStore();
};

TEST(RewardedPayout, TheAlertIsOnShowBeforeTheCoinsAreAdded) {
    WatchedStore store;
    platform::EngineSettings settings;
    settings.store = &store;
    platform::Engine engine(enginetest::PrepareTypes(settings));
    ASSERT_TRUE(engine.library().AddScene("Keeper", kKeeperScene).ok());
    ASSERT_TRUE(engine.LoadScene("Keeper").ok());
    engine.RunFrame();
    RewardedManager& keeper = *RewardedManager::Instance;
    keeper.index = 0;
    keeper.rewardAmount = 30;
    const platform::Text& message = engine.Find("/Keeper/Panel/Banner/Message")->Require<platform::Text>();
    // Each balance stored during the payout, with the message on show and the last log line then.
    std::vector<std::string> stored;
    store.onSetInt = [&](const std::string& key, int value) {
        if (key == "cash")
            stored.push_back(std::to_string(value) + " | " + message.text + " | " +
                             (engine.log().Lines().empty() ? "" : engine.log().Lines().back()));
    };
    MaxSdkManager::OnRewardedVideoCompleted.Raise();
    store.onSetInt = nullptr;
    EXPECT_THAT(stored, ::testing::ElementsAre("30 | 30 Coins Added to Your Inventory | Complete Rewarded"));
    EXPECT_EQ(engine.Find("/Keeper/Coins")->Require<platform::Text>().text, "30");
}

// --- The ads wrapper ---

// Asks for the ads wrapper from its creation handler, before the scene's wrapper has had its own.
class AsksForAds : public platform::Component {
public:
    MaxSdkManager* found = nullptr;
    static void Describe(platform::TypeBuilder<AsksForAds>&) {}

protected:
    void OnCreated() override { found = MaxSdkManager::Instance(); }
};

const char* kAdsScene = R"({"objects": [
  {"name": "Holder", "children": [{"name": "Ads", "components": [{"type": "MaxSdkManager"}]}]}
]})";

const char* kAskedEarlyScene = R"({"objects": [
  {"name": "Asker", "components": [{"type": "AsksForAds"}]},
  {"name": "Ads", "components": [{"type": "MaxSdkManager"}]}
]})";

class AdsWrapperTest : public EconomyTest {
public:
    AdsWrapperTest() {
        platform::Types().Add<AsksForAds>("AsksForAds");
        AddScene("Ads", kAdsScene);
        AddScene("AskedEarly", kAskedEarlyScene);
    }
    AdService& ads() { return AdService::Of(engine); }
    MaxSdkManager& wrapper() { return *MaxSdkManager::Instance(); }
};

TEST_F(AdsWrapperTest, ViewsOfAReplacedServiceAreNeverFollowed) {
    Load("Ads");
    ASSERT_TRUE(ads().CompleteInitialisations());
    wrapper().ShowBanner();
    wrapper().ShowABanner();
    ASSERT_TRUE(ads().ViewFor(AdSize::Banner)->active());

    // The old service and its views are freed: the wrapper must not touch them (AddressSanitizer
    // catches it if it does), and the new service hears nothing from it.
    engine.AddService(std::make_unique<AdService>(engine));
    wrapper().HideBanner();
    wrapper().ShowBanner();
    wrapper().HideABanner();
    for (AdEvent e : {AdEvent::BannerShown, AdEvent::BannerHidden, AdEvent::RectHidden})
        EXPECT_EQ(ads().Count(e), 0);
    EXPECT_FALSE(ads().ViewFor(AdSize::Banner)->active());

    // A later screen's manager starts the new service; the views come from it from then on.
    Load("Ads");
    wrapper().ShowBanner();
    EXPECT_TRUE(ads().ViewFor(AdSize::Banner)->active());
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

TEST_F(AdsWrapperTest, ASecondManagerReplacesTheMediationManagerButNotTheRegisteredOne) {
    Load("Ads");
    const MaxSdkManager* first = MaxSdkManager::Instance();
    const std::shared_ptr<platform::MediationManager> firstManager = MaxSdkManager::_manager;
    Load("Ads");
    EXPECT_EQ(MaxSdkManager::Instance(), first);
    EXPECT_NE(MaxSdkManager::_manager, firstManager);
    EXPECT_FALSE(MaxSdkManager::_manager->initialised());
    EXPECT_TRUE(ads().settings().deliverOnMainThread);
}

TEST_F(AdsWrapperTest, AskedForBeforeItsCreationTheSceneManagerIsFoundKeptAndStaysItself) {
    Load("AskedEarly");
    MaxSdkManager* found = Obj("/Asker").Require<AsksForAds>().found;
    ASSERT_NE(found, nullptr);
    // Kept across loads; its own creation found itself registered and started the service.
    EXPECT_EQ(found, Obj("/Ads").Get<MaxSdkManager>());
    EXPECT_TRUE(found->object().keptAcrossLoads());
    EXPECT_FALSE(found->object().destroyPending());
    EXPECT_EQ(MaxSdkManager::Instance(), found);
    EXPECT_TRUE(MaxSdkManager::_manager);
}

TEST_F(AdsWrapperTest, InstanceIsNoneOnceTheRegisteredManagerHasLeftAndNoOtherIsLive) {
    Load("Ads");
    Obj("/Ads").Destroy();
    engine.RunFrame();
    EXPECT_EQ(MaxSdkManager::Instance(), nullptr);
    EXPECT_FALSE(MaxSdkManager::_instance);
}

// A banner on screen when the service stops handing out its size: hiding it still hides it, also
// after a later screen's manager has taken over the same service, and it is not shown again until
// the service hands the size out once more.
struct BannerOnScreen {
    AdSize size;
    void (MaxSdkManager::*show)();
    void (MaxSdkManager::*hide)();
    AdEvent hidden;
};

const BannerOnScreen kBannersOnScreen[] = {
    {AdSize::Banner, &MaxSdkManager::ShowBanner, &MaxSdkManager::HideBanner, AdEvent::BannerHidden},
    {AdSize::MediumRectangle, &MaxSdkManager::ShowABanner, &MaxSdkManager::HideABanner, AdEvent::RectHidden},
};

void SetAvailable(AdService& ads, AdSize size, bool available) {
    (size == AdSize::Banner ? ads.settings().bannerAvailable : ads.settings().mediumRectangleAvailable) =
        available;
}

TEST_F(AdsWrapperTest, ABannerOnScreenIsHiddenThoughItsSizeIsNoLongerHandedOut) {
    for (const BannerOnScreen& c : kBannersOnScreen)
        for (const bool later_manager : {false, true}) {
            SCOPED_TRACE(std::string(platform::AdSizeName(c.size)) +
                         (later_manager ? ", later manager" : ""));
            Load("Ads");
            ASSERT_TRUE(ads().CompleteInitialisations());
            platform::MediationManager::AdView* view = ads().ViewFor(c.size);
            ASSERT_NE(view, nullptr);
            (wrapper().*c.show)();
            ASSERT_TRUE(view->active());

            SetAvailable(ads(), c.size, false);
            if (later_manager) Load("Ads");
            const int hidden_before = ads().Count(c.hidden);
            (wrapper().*c.hide)();
            EXPECT_FALSE(view->active());
            EXPECT_EQ(ads().Count(c.hidden), hidden_before + 1);

            // Not handed out: a show puts nothing on screen.
            (wrapper().*c.show)();
            EXPECT_FALSE(view->active());
            SetAvailable(ads(), c.size, true);
            (wrapper().*c.show)();
            EXPECT_TRUE(view->active());
            (wrapper().*c.hide)();
            EXPECT_THAT(Errors(), ::testing::IsEmpty());
        }
}

// The service's start completing while a size is not handed out still hides that banner.
TEST_F(AdsWrapperTest, TheStartCompletingHidesABannerWhoseSizeIsNoLongerHandedOut) {
    Load("Ads");
    ASSERT_TRUE(ads().CompleteInitialisations());
    platform::MediationManager::AdView* banner = ads().ViewFor(AdSize::Banner);
    wrapper().ShowBanner();
    ASSERT_TRUE(banner->active());
    ads().settings().bannerAvailable = false;
    Load("Ads");  // a later screen's manager starts the service again
    ASSERT_TRUE(ads().CompleteInitialisations());
    EXPECT_FALSE(banner->active());
}

}  // namespace
