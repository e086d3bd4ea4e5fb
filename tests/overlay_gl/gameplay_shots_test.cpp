// The gameplay scene's screens drawn by the overlay in an offscreen window, over a painted stand-in
// for the 3D view, pressed through the same hit test a click uses. Each check reads a widget's
// pixels where the layout puts it; the pictures are kept in the build tree's overlay-shots folder.

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "offscreen_window.h"
#include "overlay/ad_placeholders.h"
#include "overlay/overlay_painter.h"
#include "overlay/pointer.h"
#include "overlay/screen_layout.h"
#include "services/ad_service.h"
#include "unit/gameplay_fixture.h"
#include "vehicle/vehicle.h"

namespace {

constexpr glm::ivec2 kHd{1280, 720};
constexpr glm::vec4 kSky{0.55f, 0.72f, 0.9f, 1};

// A painted street in the colours of the city, where the 3D view will be: the overlay's pictures
// are judged over what they will be seen over.
void DrawStandInView(glm::ivec2 size) {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const float w = static_cast<float>(size.x), h = static_cast<float>(size.y), horizon = h * 0.45f;
    list.AddRectFilledMultiColor({0, 0}, {w, horizon}, IM_COL32(120, 170, 225, 255),
                                 IM_COL32(120, 170, 225, 255), IM_COL32(200, 220, 240, 255),
                                 IM_COL32(200, 220, 240, 255));
    list.AddRectFilled({0, horizon}, {w, h}, IM_COL32(82, 140, 72, 255));
    list.AddQuadFilled({w * 0.47f, horizon}, {w * 0.53f, horizon}, {w * 0.95f, h}, {w * 0.05f, h},
                       IM_COL32(56, 56, 62, 255));
    for (int i = 0; i < 6; ++i) {
        const float t0 = i / 6.0f + 0.03f, t1 = t0 + 0.07f;
        const auto y = [&](float t) { return horizon + (h - horizon) * t * t; };
        list.AddQuadFilled({w * 0.5f - 2 - 10 * t0, y(t0)}, {w * 0.5f + 2 + 10 * t0, y(t0)},
                           {w * 0.5f + 2 + 10 * t1, y(t1)}, {w * 0.5f - 2 - 10 * t1, y(t1)},
                           IM_COL32(240, 205, 50, 255));
    }
}

class GameplayShots : public GameplayRun {
protected:
    void SetUp() override {
        std::string why;
        window_ = overlaytest::OffscreenWindow::Open(WindowSize(), why);
        if (!window_) GTEST_SKIP() << why;
        painter_ = std::make_unique<overlay::OverlayPainter>();
        const platform::Status loaded = painter_->Load(CITYBUS_ASSETS_DIR);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        window_->Frame(kSky, [&] { DrawStandInView(window()); });
        bare_ = window_->pixels();
    }
    void TearDown() override {
        painter_.reset();
        window_.reset();
    }

    // The window's size: the phone-shaped 1280x720 unless a suite says otherwise.
    virtual glm::ivec2 WindowSize() const { return kHd; }
    glm::ivec2 window() const { return window_->size(); }

    // Draws the screen and keeps it as NAME.png.
    void Shot(const std::string& name) {
        window_->Frame(kSky, [&] {
            DrawStandInView(window());
            painter_->Draw(engine(), window(), {-1, -1}, false);
        });
        EXPECT_TRUE(window_->Save(overlaytest::ShotsFolder() / (name + ".png")));
    }

    // Where the live widget at path lands, or nothing when it is not drawn.
    std::optional<overlay::WindowRect> DrawnAt(const std::string& path) {
        const platform::SceneObject* object = engine().Find(path);
        if (!object) return std::nullopt;
        for (const overlay::LaidCanvas& canvas : overlay::LayOutScreen(engine(), window()).canvases)
            for (const overlay::LaidWidget& widget : canvas.widgets)
                if (widget.object == object) return widget.rect;
        return std::nullopt;
    }
    // The same, failing the test when it is not drawn.
    overlay::WindowRect RectOf(const std::string& path) {
        if (auto rect = DrawnAt(path)) return *rect;
        ADD_FAILURE() << path << " is not drawn";
        return {};
    }

    // A click in the middle of the widget at path, through the hit test.
    void Click(const std::string& path) {
        EXPECT_TRUE(overlay::PressAt(engine(), RectOf(path).centre(), window()))
            << "nothing pressed at " << path;
    }

    // The pixel at a share of the rectangle's width and height from its top left corner.
    glm::vec4 PixelIn(const overlay::WindowRect& rect, glm::vec2 share = {0.5f, 0.5f}) const {
        const glm::vec2 p = rect.min + rect.size() * share;
        return window_->Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    // Whether the last shot differs there from the stand-in view alone: the overlay drew on it.
    bool Covered(const std::string& path, glm::vec2 share = {0.5f, 0.5f}) {
        const overlay::WindowRect r = RectOf(path);
        const glm::ivec2 p(r.min + r.size() * share);
        return glm::length(glm::vec3(window_->Pixel(p.x, p.y) - window_->PixelOf(bare_, p.x, p.y))) > 0.1f;
    }

    // Runs frames until done() or seconds of game time have passed; whether it came true.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (const double end = engine().time() + seconds; !done(); engine().RunFrame())
            if (engine().time() > end) return false;
        return true;
    }

    // Gets into the level as the player does, clicking through whatever stands before the
    // driving: the intro's skip, the start screen, the instruction. Done once the pause button
    // has shown for two seconds with nothing more to click and no full-screen ad up (the intro's
    // end brings the instruction back a moment after the level starts).
    void StartDriving(int mode, int level) {
        LoadGameplay(mode, level);
        const char* ways_in[] = {"/CutScene/TicketScreen/SkipButton", "/StartScreen/StartButton",
                                 "/HUD/Instructionpanel/CloseButton"};
        double settled = 0;
        for (int step = 0; step < 160 && settled < 2; ++step) {
            engine().RunFor(0.25);
            const bool ad_up = platform::AdService::Of(engine()).fullScreen() != nullptr;
            bool clicked = false;
            for (const char* path : ways_in)
                if (const auto rect = DrawnAt(path); rect && !ad_up && !clicked)
                    clicked = overlay::PressAt(engine(), rect->centre(), window());
            const bool driving = !ad_up && !clicked && DrawnAt("/HUD/pauseBtn");
            settled = driving ? settled + 0.25 : 0;
        }
        ASSERT_GE(settled, 2) << "the driving screen never settled";
    }

    std::unique_ptr<overlaytest::OffscreenWindow> window_;
    std::unique_ptr<overlay::OverlayPainter> painter_;
    std::vector<unsigned char> bare_;  // the stand-in view with nothing over it
};

TEST_F(GameplayShots, TheDrivingScreenShowsItsControlsDashboardAndMinimap) {
    StartDriving(1, 0);
    Shot("driving");
    for (const char* path :
         {"/HUD/pauseBtn", "/HUD/DashboardBtn", "/HUD/MiniMap", "/HUD/Coins",
          "/HUD/ControlButtons/ControllerBtn/Accelerate", "/HUD/ControlButtons/ControllerBtn/SteerLeft"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(Covered(path));
    }
    const glm::vec4 dash = PixelIn(RectOf("/HUD/DashboardBtn"), {0.04f, 0.5f});
    EXPECT_LT(dash.r + dash.g + dash.b, 1.0f) << "the dashboard is dark";
    const glm::vec4 gauge = PixelIn(RectOf("/HUD/DashboardBtn/FuelGauge"), {0.5f, 0.5f});
    EXPECT_GT(gauge.g, gauge.r + 0.3f) << "a full tank's gauge is green";
}

TEST_F(GameplayShots, ALevelOpensBehindItsInterstitialUntilItsCloseButtonIsClicked) {
    LoadGameplay(1, 1);
    engine().RunFor(0.5);
    ASSERT_NE(platform::AdService::Of(engine()).fullScreen(), nullptr) << "the level start's interstitial";
    Shot("level_start_interstitial");
    const glm::vec2 close = overlay::CloseButtonRect(window()).centre();
    const glm::vec2 skip = RectOf("/CutScene/TicketScreen/SkipButton").centre();
    EXPECT_EQ(overlay::ButtonAt(engine(), skip, window()), nullptr) << "it shields the buttons";
    EXPECT_FALSE(overlay::PressAt(engine(), close, window())) << "no close button yet";
    engine().RunFor(overlay::kCloseAfterSeconds);
    ASSERT_NE(platform::AdService::Of(engine()).fullScreen(), nullptr);
    Shot("level_start_interstitial_close");
    EXPECT_TRUE(overlay::PressAt(engine(), close, window()));
    EXPECT_EQ(platform::AdService::Of(engine()).fullScreen(), nullptr);
    EXPECT_EQ(overlay::ButtonAt(engine(), skip, window()),
              engine().Find("/CutScene/TicketScreen/SkipButton")->Get<platform::Button>());
}

TEST_F(GameplayShots, TheRoutePanelWaitsBehindTheTicketSaleThenItsOkClosesIt) {
    const char* kOk = "/HUD/Instructionpanel/CloseButton";
    LoadGameplay(1, 1);
    ASSERT_TRUE(RunUntil([&] { return !platform::AdService::Of(engine()).fullScreen(); }, 10));
    engine().RunFor(1);
    ASSERT_TRUE(engine().Find("/HUD/Instructionpanel")->live()) << "the set-up has opened it";
    Shot("ticket_sale");
    EXPECT_FALSE(Covered("/HUD/Instructionpanel")) << "the cutscene is seen, not the route panel";
    EXPECT_EQ(overlay::ButtonAt(engine(), RectOf(kOk).centre(), window()), nullptr);

    // A skip brings the start screen, over the route panel until the player starts.
    Click("/CutScene/TicketScreen/SkipButton");
    engine().RunFrame();
    EXPECT_NE(overlay::ButtonAt(engine(), RectOf(kOk).centre(), window()),
              engine().Find(kOk)->Get<platform::Button>());
    Click("/StartScreen/StartButton");
    engine().RunFrame();
    Shot("route_panel");
    EXPECT_TRUE(Covered("/HUD/Instructionpanel"));
    Click(kOk);
    EXPECT_FALSE(engine().Find("/HUD/Instructionpanel")->live());
    EXPECT_TRUE(engine().Find("/HUD/StartEngineButton")->live());
}

TEST_F(GameplayShots, ATankRunDryWhileTheRouteIsUpBringsTheFuelPanelOverIt) {
    LoadGameplay(1, 1);
    ASSERT_TRUE(RunUntil([&] { return !platform::AdService::Of(engine()).fullScreen(); }, 10));
    Click("/CutScene/TicketScreen/SkipButton");
    engine().RunFrame();
    Click("/StartScreen/StartButton");
    engine().RunFrame();
    ASSERT_TRUE(DrawnAt("/HUD/Instructionpanel/CloseButton"));
    platform::Vehicle::ActivePlayerVehicle(engine())->fuelTank = 0;
    ASSERT_TRUE(RunUntil([&] { return engine().Find("/HUD/fuelPanel")->live(); }, 10));
    ASSERT_TRUE(RunUntil([&] { return !platform::AdService::Of(engine()).fullScreen(); }, 10));
    EXPECT_TRUE(engine().Find("/HUD/Instructionpanel")->live());
    for (const char* path : {"/HUD/fuelPanel/FillButton", "/HUD/fuelPanel/GiveUpButton"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(overlay::ButtonAt(engine(), RectOf(path).centre(), window()),
                  engine().Find(path)->Get<platform::Button>());
    }
}

TEST_F(GameplayShots, ThePausePanelComesAfterItsInterstitialWithTheMediumRectangle) {
    StartDriving(1, 0);
    Click("/HUD/pauseBtn");
    engine().RunFrame();
    ASSERT_NE(platform::AdService::Of(engine()).fullScreen(), nullptr);
    Shot("interstitial");
    const glm::vec4 covered = PixelIn(RectOf("/HUD/LevelPausePanel"));
    EXPECT_LT(covered.r + covered.g + covered.b, 0.6f) << "the interstitial covers the screen";

    engine().RunFor(2);
    EXPECT_TRUE(overlay::PressAt(engine(), overlay::CloseButtonRect(window()).centre(), window()));
    engine().RunFrame();
    Shot("paused");
    EXPECT_TRUE(Covered("/HUD/LevelPausePanel/ResumeButton"));
    const glm::vec4 card =
        PixelIn(overlay::AdViewRect(
                    *platform::AdService::Of(engine()).ViewFor(platform::AdSize::MediumRectangle), window()),
                {0.5f, 0.12f});
    EXPECT_GT(card.r + card.g + card.b, 2.4f) << "the medium rectangle's placeholder card";
    const glm::vec2 middle = RectOf("/HUD/MiniMap").centre();
    float brightest = 0;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
            const glm::vec4 p =
                window_->Pixel(static_cast<int>(middle.x) + dx, static_cast<int>(middle.y) + dy);
            brightest = std::max(brightest, p.r + p.g + p.b);
        }
    EXPECT_GT(brightest, 2.7f) << "the bus's white arrow in the middle of the minimap";
}

TEST_F(GameplayShots, TheLevelCompletePanelShowsItsFiguresAndTheMediumRectangle) {
    StartDriving(1, 0);
    manager().OnLevelClear();
    // The end cutscene calls for the panel; its interstitial goes by itself.
    ASSERT_TRUE(RunUntil([&] { return engine().Find("/HUD/LevelcompletePanel")->live(); }, 30));
    ASSERT_TRUE(RunUntil([&] { return !platform::AdService::Of(engine()).fullScreen(); }, 10));
    Shot("level_complete");
    for (const char* path : {"/HUD/LevelcompletePanel", "/HUD/LevelcompletePanel/nextButton",
                             "/HUD/LevelcompletePanel/HomeButton", "/HUD/LevelcompletePanel/TotalReward"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(Covered(path));
    }
    const platform::MediationManager::AdView* rect =
        platform::AdService::Of(engine()).ViewFor(platform::AdSize::MediumRectangle);
    ASSERT_TRUE(rect && rect->active());
    const glm::vec4 card = PixelIn(overlay::AdViewRect(*rect, window()), {0.5f, 0.12f});
    EXPECT_GT(card.r + card.g + card.b, 2.4f) << "the medium rectangle's placeholder card";
}

TEST_F(GameplayShots, ARewardedVideoFromTheFailedPanelCountsDownThenPays) {
    StartDriving(1, 0);
    platform::AdService::Of(engine()).settings().rewardedSeconds = 5;
    manager().OnlevelFailed();
    ASSERT_TRUE(RunUntil([&] { return engine().Find("/HUD/LevelFialedPaned")->live(); }, 5));
    ASSERT_TRUE(RunUntil([&] { return !platform::AdService::Of(engine()).fullScreen(); }, 10));
    Shot("level_failed");
    EXPECT_TRUE(Covered("/HUD/LevelFialedPaned/RewardButton"));
    EXPECT_TRUE(Covered("/HUD/LevelFialedPaned/ReplayButton"));

    const int cash = Preferences::Instance()->Cash();
    Click("/HUD/LevelFialedPaned/RewardButton");
    engine().RunFor(2);
    const platform::FullScreenAd* video = platform::AdService::Of(engine()).fullScreen();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->kind, platform::FullScreenAd::Kind::Rewarded);
    Shot("rewarded_video");
    EXPECT_FALSE(overlay::PressAt(engine(), overlay::CloseButtonRect(window()).centre(), window()))
        << "a rewarded video has no close button";
    engine().RunFor(3.1);
    EXPECT_EQ(platform::AdService::Of(engine()).fullScreen(), nullptr);
    EXPECT_GT(Preferences::Instance()->Cash(), cash) << "the reward is paid when the countdown ends";
}

TEST_F(GameplayShots, AnEmptyTankBringsUpTheFuelPanelAndTheLowFuelWarning) {
    StartDriving(1, 0);
    platform::Vehicle* bus = platform::Vehicle::ActivePlayerVehicle(engine());
    ASSERT_NE(bus, nullptr);
    bus->fuelTank = 0;
    ASSERT_TRUE(RunUntil([&] { return engine().Find("/HUD/fuelPanel")->live(); }, 10));
    ASSERT_TRUE(RunUntil([&] { return !platform::AdService::Of(engine()).fullScreen(); }, 10));
    engine().RunFor(0.5);  // the panel's figures are refreshed after it opens
    Shot("fuel_panel");
    for (const char* path : {"/HUD/fuelPanel", "/HUD/fuelPanel/FillButton", "/HUD/fuelPanel/GiveUpButton",
                             "/HUD/fuelPanel/Offer"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(Covered(path));
    }
    const glm::vec4 gauge = PixelIn(RectOf("/HUD/fuelPanel/CurrentFuelImg"), {0.9f, 0.5f});
    EXPECT_LT(gauge.g, gauge.r + 0.2f) << "an empty tank's gauge is not filled green";
}

// A window wider than the layouts were written for: the corners' widgets stay in the corners and
// the driving controls at the ends of the screen.
class WideGameplayShots : public GameplayShots {
protected:
    glm::ivec2 WindowSize() const override { return {1920, 720}; }
};

TEST_F(WideGameplayShots, TheDrivingScreenSpreadsToTheEdgesOfAWideWindow) {
    StartDriving(1, 0);
    Shot("driving_wide");
    struct Case {
        const char* path;
        glm::vec2 centre;  // where it must land
    };
    const Case cases[] = {
        {"/HUD/pauseBtn", {60, 60}},
        {"/HUD/ControlButtons/ControllerBtn/SteerLeft", {110, 610}},
        {"/HUD/ControlButtons/ControllerBtn/Accelerate", {1810, 610}},
        {"/HUD/DashboardBtn", {960, 660}},
        {"/HUD/MiniMap", {1790, 390}},  // above the pedals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_NEAR(RectOf(c.path).centre().x, c.centre.x, 0.5);
        EXPECT_NEAR(RectOf(c.path).centre().y, c.centre.y, 0.5);
        EXPECT_TRUE(Covered(c.path));
    }
}

}  // namespace
