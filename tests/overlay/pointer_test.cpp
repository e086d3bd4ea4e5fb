// The overlay's view of a scene's canvases without a window: drawing order, canvas group fades,
// and what a click at a point presses.

#include "overlay/pointer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "overlay/ad_placeholders.h"
#include "overlay/screen_layout.h"
#include "services/ad_service.h"
#include "setup/game_setup.h"

namespace {

// At this size the expected points below follow from the scene's numbers one to one. Layout y runs
// up and window y down: Pause, anchored top left at (60, -60), is centred on (60, 60), and Locked,
// anchored bottom right at (-100, 100), on (1180, 620).
constexpr glm::ivec2 kWindow{1280, 720};

// A HUD (order 1) with a pause button, a greyed-out button and a faded group; a panel canvas
// (order 5) whose picture covers the middle of the screen with its own shining button; the fader (order -1
// at rest). Every button plays a sound, so presses can be counted.
const char* kScreens = R"({"objects": [
  {"name": "Click", "components": [{"type": "SoundSource", "clip": "click"}]},
  {"name": "HUD", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
     {"name": "Pause", "components": [
        {"type": "RectLayout", "anchor": [0, 1], "position": [60, -60], "size": [80, 80]},
        {"type": "Image", "picture": "pause"},
        {"type": "Button", "onClick": [{"object": "/Click", "component": "SoundSource", "operation": "Play"}]}],
      "children": [{"name": "Label", "components": [
        {"type": "RectLayout", "size": [80, 80]}, {"type": "Text", "text": "II"}]}]},
     {"name": "Locked", "components": [
        {"type": "RectLayout", "anchor": [1, 0], "position": [-100, 100], "size": [120, 120]},
        {"type": "Image", "picture": "padlock"},
        {"type": "Button", "interactable": false,
         "onClick": [{"object": "/Click", "component": "SoundSource", "operation": "Play"}]}]},
     {"name": "Under", "components": [
        {"type": "RectLayout", "position": [0, 0], "size": [300, 100]},
        {"type": "Button", "onClick": [{"object": "/Click", "component": "SoundSource", "operation": "Play"}]}]},
     {"name": "Faded", "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [
        {"name": "Inner", "components": [{"type": "CanvasGroup", "alpha": 0.5}, {"type": "RectLayout"},
                                         {"type": "Image", "picture": "coin"}]}]},
     {"name": "Hidden", "active": false, "components": [
        {"type": "RectLayout", "anchor": [0, 0], "position": [50, 50], "size": [100, 100]},
        {"type": "Button", "onClick": [{"object": "/Click", "component": "SoundSource", "operation": "Play"}]}]}]},
  {"name": "Panel", "active": false, "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
     {"name": "Back", "components": [{"type": "RectLayout", "size": [720, 480]}, {"type": "Image", "picture": "panel"}],
      "children": [{"name": "Ok", "components": [
        {"type": "RectLayout", "anchor": [0.5, 0], "position": [0, 70], "size": [180, 70]},
        {"type": "Image", "picture": "button"},
        {"type": "Button", "onClick": [{"object": "/Click", "component": "SoundSource", "operation": "Play"}]}],
       "children": [{"name": "Shine", "components": [
        {"type": "RectLayout", "size": [180, 70]}, {"type": "Image", "picture": "shine", "color": [1, 1, 1, 0.35]}]}]}]}]},
  {"name": "Fader", "tag": "SceneFader", "components": [{"type": "Canvas", "sortOrder": -1}], "children": [
     {"name": "Overlay", "components": [{"type": "RectLayout", "size": [1280, 720]},
                                        {"type": "Image", "color": [0, 0, 0, 0]}]}]}
]})";

// Each test gets its own engine with kScreens loaded and one frame run, so a test may activate
// objects or change sort orders without affecting the next one.
class OverlayPointerTest : public ::testing::Test {
protected:
    OverlayPointerTest() {
        SetUpGame();
        platform::Types().ResetAllStatics();
        engine_ = std::make_unique<platform::Engine>();
        // googletest's ASSERT macros cannot be used in a constructor, so a failed load is only
        // recorded here and the test body still runs.
        EXPECT_TRUE(engine_->library().AddScene("Screens", kScreens).ok());
        EXPECT_TRUE(engine_->LoadScene("Screens").ok());
        engine_->RunFrame();
    }

    platform::SceneObject& Obj(const std::string& path) {
        platform::SceneObject* o = engine_->Find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    platform::Button* Button(const std::string& path) { return Obj(path).Get<platform::Button>(); }
    platform::Button* At(glm::vec2 point) { return overlay::ButtonAt(*engine_, point, kWindow); }
    // Each button in the scene plays this one sound, so the total shows that a press went through
    // but not which button took it.
    int clicks() { return Obj("/Click").Require<platform::SoundSource>().plays(); }

    std::unique_ptr<platform::Engine> engine_;
};

std::vector<std::string> Names(const overlay::LaidCanvas& canvas) {
    std::vector<std::string> names;
    // Keeps the order of the widgets, so comparing the result checks drawing order as well as
    // membership.
    for (const overlay::LaidWidget& w : canvas.widgets) names.push_back(w.object->name());
    return names;
}

TEST_F(OverlayPointerTest, LiveCanvasesComeInSortOrderWithParentsBeforeChildren) {
    overlay::ScreenLayout screen = overlay::LayOutScreen(*engine_, kWindow);
    ASSERT_EQ(screen.canvases.size(), 2u);
    EXPECT_EQ(screen.canvases[0].canvas->object().name(), "Fader");
    // Faded has only a CanvasGroup and is left out, yet its child is listed; Under has no picture
    // but is listed with its button.
    EXPECT_EQ(Names(screen.canvases[1]),
              (std::vector<std::string>{"Pause", "Label", "Locked", "Under", "Inner"}))
        << "an inactive widget is left out, and so is an object that draws nothing";
    EXPECT_EQ(screen.canvasesBelowAds, 2u) << "the fader at rest is behind the screens";
    // Widget 4 is Inner: its own 0.5 times the 0.5 of Faded above it gives 0.25.
    EXPECT_FLOAT_EQ(screen.canvases[1].widgets[4].alpha, 0.25f) << "canvas groups multiply";

    Obj("/Panel").SetActive(true);
    Obj("/Fader").Require<platform::Canvas>().sortOrder = 100;
    // Laid out again because screen still holds the result from before the changes. The orders are
    // now HUD 1, Panel 5 and Fader 100, so a count of 2 leaves just the fader above the ads.
    screen = overlay::LayOutScreen(*engine_, kWindow);
    ASSERT_EQ(screen.canvases.size(), 3u);
    EXPECT_EQ(screen.canvases[1].canvas->object().name(), "Panel");
    EXPECT_EQ(screen.canvases[2].canvas->object().name(), "Fader");
    EXPECT_EQ(screen.canvasesBelowAds, 2u) << "a fading overlay covers the ads too";
}

TEST_F(OverlayPointerTest, TheTopmostVisibleWidgetUnderThePointerTakesTheClick) {
    struct Case {
        const char* what;
        glm::vec2 point;
        const char* pressed;  // path of the button pressed, or empty for none
    };
    // Pause is 80 wide about (60, 60), so it spans 20 to 100: the point at 20 counts as inside and
    // 101 misses. Under is 300 by 100 about the middle (640, 360), reaching down to y 410, so 400
    // hits it. Hidden would be centred on (50, 670).
    const Case hud[] = {
        {"inside the pause button", {60, 60}, "/HUD/Pause"},
        {"on its edge", {20, 20}, "/HUD/Pause"},
        {"on its label, which does not catch the pointer", {61, 59}, "/HUD/Pause"},
        {"just outside it", {101, 60}, ""},
        {"a button that is not interactable shows but does not press", {1180, 620}, ""},
        {"a button with no picture still presses", {640, 400}, "/HUD/Under"},
        {"where an inactive button would be", {50, 670}, ""},
    };
    for (const Case& c : hud) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(At(c.point), *c.pressed ? Button(c.pressed) : nullptr);
    }

    Obj("/Panel").SetActive(true);
    // Back is 720 by 480 about the middle, covering x 280 to 1000 and y 120 to 600, so it lies
    // over Under here and misses the pause button at (60, 60).
    EXPECT_EQ(At({640, 360}), nullptr) << "the panel's picture shields the button behind it";
    // Ok sits 70 above Back's bottom edge at 600, hence y 530. Shine is the topmost picture there
    // but has no button, so the click goes to its parent's.
    EXPECT_EQ(At({640, 530}), Button("/Panel/Back/Ok")) << "its shine, drawn over it, presses it";
    EXPECT_EQ(At({60, 60}), Button("/HUD/Pause")) << "outside the panel the HUD still answers";

    Obj("/Panel/Back/Ok").Require<platform::Button>().SetEnabled(false);
    EXPECT_EQ(At({640, 530}), nullptr) << "a disabled button is only a picture";
}

TEST_F(OverlayPointerTest, AFadingOverlayTakesEveryClickOnceItShows) {
    platform::Image& overlay_image = Obj("/Fader/Overlay").Require<platform::Image>();
    // With the fader on top and its picture's alpha still 0, the hit test has to look past it; 0.1
    // is already enough to block. No frame is run in between, so the hit test must read the colour
    // as it is at the call.
    Obj("/Fader").Require<platform::Canvas>().sortOrder = 100;
    EXPECT_EQ(At({60, 60}), Button("/HUD/Pause")) << "a clear overlay lets clicks through";
    overlay_image.color.a = 0.1f;
    EXPECT_EQ(At({60, 60}), nullptr);
}

TEST_F(OverlayPointerTest, APressGoesThroughTheButtonsBindingsOnlyWhenItIsPressable) {
    EXPECT_TRUE(overlay::PressAt(*engine_, {60, 60}, kWindow));
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(overlay::PressAt(*engine_, {1180, 620}, kWindow));
    // No live widget is here: Under begins at y 310 and Panel is inactive.
    EXPECT_FALSE(overlay::PressAt(*engine_, {640, 200}, kWindow));
    EXPECT_EQ(clicks(), 1);

    // Names the button directly, with no point to hit, so the refusals come from PressButton
    // itself, as text giving the reason.
    EXPECT_EQ(overlay::PressButton(*engine_, *Button("/HUD/Locked")), "not interactable");
    EXPECT_EQ(overlay::PressButton(*engine_, *Button("/HUD/Hidden")), "not live");
    EXPECT_EQ(clicks(), 1);
}

TEST_F(OverlayPointerTest, AnInterstitialTakesEveryClickUntilItsCloseButtonShowsAndIsPressed) {
    platform::AdService& ads = platform::AdService::Of(*engine_);
    // Long enough for the ad to be still showing once kCloseAfterSeconds have passed; the check on
    // fullScreen() below needs that.
    ads.settings().interstitialSeconds = 10;
    ads.PresentInterstitial();
    const glm::vec2 close = overlay::CloseButtonRect(kWindow).centre();
    EXPECT_GT(close.x, 1100);
    EXPECT_LT(close.y, 120) << "top right";

    EXPECT_EQ(At({60, 60}), nullptr);
    EXPECT_FALSE(overlay::PressAt(*engine_, {60, 60}, kWindow));
    EXPECT_FALSE(overlay::PressAt(*engine_, close, kWindow)) << "no close button yet";
    engine_->RunFor(overlay::kCloseAfterSeconds);
    EXPECT_FALSE(overlay::PressAt(*engine_, {640, 360}, kWindow)) << "only the close button closes it";
    EXPECT_NE(ads.fullScreen(), nullptr);
    // Returns true though no scene button is involved: the click count stays at 0.
    EXPECT_TRUE(overlay::PressAt(*engine_, close, kWindow));
    EXPECT_EQ(ads.fullScreen(), nullptr);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(At({60, 60}), Button("/HUD/Pause"));
}

TEST(OverlayAdViews, BannersSitOnTheirAnchorsAtTheScreensScale) {
    platform::Engine engine;
    platform::AdService ads(engine);
    const platform::MediationManager::AdView& banner = *ads.ViewFor(platform::AdSize::Banner);
    const platform::MediationManager::AdView& rect = *ads.ViewFor(platform::AdSize::MediumRectangle);
    const overlay::WindowRect strip = overlay::AdViewRect(banner, {1280, 720});
    EXPECT_FLOAT_EQ(strip.max.y, 720) << "on the bottom edge";
    EXPECT_FLOAT_EQ(strip.centre().x, 640);
    EXPECT_FLOAT_EQ(strip.size().x, 320);
    // 2560 by 1440 doubles both sides of 1280 by 720, so a scale of 2 makes the 300 wide rectangle
    // 600.
    const overlay::WindowRect big = overlay::AdViewRect(rect, {2560, 1440});
    EXPECT_FLOAT_EQ(big.centre().x, 1280);
    EXPECT_FLOAT_EQ(big.centre().y, 720);
    EXPECT_FLOAT_EQ(big.size().x, 600) << "twice the pixels in a window twice the size";
}

}  // namespace
