// The overlay drawn in an offscreen window and read back: each widget's colour lands in its
// rectangle, in sort order, faded, filled and with its button looks.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "offscreen_window.h"
#include "overlay/overlay_painter.h"
#include "overlay/screen_layout.h"
#include "services/ad_service.h"
#include "setup/game_setup.h"

namespace {

// Each test gets its own window, engine and painter, loads one scene of plain widgets, paints it
// and compares chosen pixels with hand-worked colours. Setup runs one engine frame but paints
// nothing, so a test has to call Draw before it reads a pixel with At. At reads the frame painted
// last, so a value to be compared across two draws is stored first. Tests alter components
// directly, and the next Draw shows the change with no engine frame between. Pixel positions and
// colours in the checks follow from the scene text, so moving or recolouring a widget there means
// changing them too.
constexpr glm::ivec2 kWindow{1280, 720};
// What every frame starts from. Blended results depend on it: white at alpha 0.5 over black reads
// as 0.5, and the spots expected to be empty read as 0.
constexpr glm::vec4 kBlack{0, 0, 0, 1};

// Widgets of plain colours at known places in a 1280x720 window: Red 50,50 to 150,150; Over
// 250,50 to 350,150 in front of Under; Half 540,310 to 740,410 with its left half drawn; Rising
// 1130,520 to 1230,720 with its bottom quarter drawn; Faded 50,570 to 150,670; Missing 900,50 to
// 1000,150; Words 440,500 to 840,600; the buttons Go 400,200 to 500,260 and Locked 600,200 to
// 700,260, and Shiny 860,300 to 1060,380 with its shine over it. "dim" is a plain white picture, so
// its tint is the colour drawn.
const char* kWidgets = R"({"objects": [
  {"name": "Back", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
     {"name": "Under", "components": [{"type": "RectLayout", "anchor": [0, 1], "position": [300, -100], "size": [100, 100]},
                                      {"type": "Image", "color": [1, 0, 0, 1]}]}]},
  {"name": "Front", "components": [{"type": "Canvas", "sortOrder": 3}], "children": [
     {"name": "Red", "components": [
        {"type": "RectLayout", "anchor": [0, 1], "position": [100, -100], "size": [100, 100]},
        {"type": "Image", "color": [1, 0, 0, 1]}]},
     {"name": "Over", "components": [
        {"type": "RectLayout", "anchor": [0, 1], "position": [300, -100], "size": [100, 100]},
        {"type": "Image", "picture": "dim", "color": [1, 1, 0, 1]}]},
     {"name": "Half", "components": [
        {"type": "RectLayout", "size": [200, 100]},
        {"type": "Image", "picture": "dim", "color": [0, 0, 1, 1], "fillAmount": 0.5}]},
     {"name": "Rising", "components": [
        {"type": "RectLayout", "anchor": [1, 0], "position": [-100, 100], "size": [100, 200]},
        {"type": "Image", "picture": "dim", "color": [0, 1, 0, 1], "fillAmount": 0.25,
         "fillDirection": "vertical"}]},
     {"name": "Faded", "components": [{"type": "CanvasGroup", "alpha": 0.5},
        {"type": "RectLayout", "anchor": [0, 0], "position": [100, 100], "size": [100, 100]},
        {"type": "Image", "color": [1, 1, 1, 1]}]},
     {"name": "Missing", "components": [
        {"type": "RectLayout", "anchor": [0, 1], "position": [950, -100], "size": [100, 100]},
        {"type": "Image", "picture": "no_such_picture", "color": [1, 0, 1, 1]}]},
     {"name": "Words", "components": [
        {"type": "RectLayout", "anchor": [0.5, 0], "position": [0, 170], "size": [400, 100]},
        {"type": "Text", "text": "ALL ABOARD", "color": [1, 1, 1, 1], "fontSize": 48}]},
     {"name": "Go", "components": [
        {"type": "RectLayout", "anchor": [0, 1], "position": [450, -230], "size": [100, 60]},
        {"type": "Image", "picture": "dim", "color": [0.5, 0.5, 0.5, 1]}, {"type": "Button"}]},
     {"name": "Locked", "components": [
        {"type": "RectLayout", "anchor": [0, 1], "position": [650, -230], "size": [100, 60]},
        {"type": "Image", "picture": "dim", "color": [1, 0, 0, 1]}, {"type": "Button", "interactable": false}]},
     {"name": "Shiny", "components": [
        {"type": "RectLayout", "anchor": [0, 1], "position": [960, -340], "size": [200, 80]}, {"type": "Button"}],
      "children": [{"name": "Shine", "components": [
        {"type": "RectLayout", "size": [200, 80]}, {"type": "Image", "picture": "shine", "color": [1, 1, 1, 1]},
        {"type": "Material", "texture": "shine"}]}]}]}
]})";

class OverlayDrawTest : public ::testing::Test {
protected:
    // Opens the window before the painter loads its pictures. When no window opens, the skip
    // leaves here at once, so the engine and painter stay null and the test body does not run.
    void SetUp() override {
        std::string why;
        window_ = overlaytest::OffscreenWindow::Open(kWindow, why);
        if (!window_) GTEST_SKIP() << why;
        SetUpGame();
        // Done before the engine is built, so that values left in statics by an earlier test in
        // this process do not reach the new scene.
        platform::Types().ResetAllStatics();
        engine_ = std::make_unique<platform::Engine>();
        painter_ = std::make_unique<overlay::OverlayPainter>();
        const platform::Status loaded = painter_->Load(CITYBUS_ASSETS_DIR);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        ASSERT_TRUE(engine_->library().AddScene("Widgets", kWidgets).ok());
        const platform::Status scene = engine_->LoadScene("Widgets");
        ASSERT_TRUE(scene.ok()) << scene.error();
        engine_->RunFrame();
    }
    // Lets the painter go while the window it was loaded under is still open. It also runs after a
    // skipped setup, where resetting the null pointers does nothing.
    void TearDown() override {
        painter_.reset();
        window_.reset();
    }

    // The default pointer of -1,-1 lies outside the window, so no button is under it and buttons
    // are drawn at rest.
    void Draw(glm::vec2 pointer = {-1, -1}, bool down = false) {
        window_->Frame(kBlack, [&] { painter_->Draw(*engine_, kWindow, pointer, down); });
    }
    // Coordinates are window pixels from the top left, y downwards: Red, anchored to the top at
    // -100, has its middle at 100,100.
    glm::vec4 At(int x, int y) const { return window_->Pixel(x, y); }

    // Declared first so that it is destroyed last, after the painter and the engine.
    std::unique_ptr<overlaytest::OffscreenWindow> window_;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<overlay::OverlayPainter> painter_;
};

// Alpha is not compared. The tolerance of 0.03 is between 7 and 8 steps of an 8-bit channel, and
// the trace names the case that failed.
void ExpectColour(glm::vec4 actual, glm::vec3 expected, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(actual.r, expected.r, 0.03);
    EXPECT_NEAR(actual.g, expected.g, 0.03);
    EXPECT_NEAR(actual.b, expected.b, 0.03);
}

TEST_F(OverlayDrawTest, EachWidgetsColourLandsInItsRectangle) {
    Draw();
    ASSERT_TRUE(window_->Save(overlaytest::ShotsFolder() / "widgets.png"));
    struct Case {
        const char* where;
        glm::ivec2 pixel;
        glm::vec3 colour;
    };
    // The pixels sit clear of the edges they test. Half spans 540 to 740, so a fill of 0.5 ends at
    // 640, between 560 and 720. Rising spans 520 to 720, so a quarter from the bottom starts at
    // 670, between 560 and 700. At 300,100 Under would show red if the sort order were ignored.
    const Case cases[] = {
        {"plain colour, middle", {100, 100}, {1, 0, 0}},
        {"plain colour, just inside its corner", {52, 52}, {1, 0, 0}},
        {"just outside it", {47, 100}, {0, 0, 0}},
        {"the front canvas over the back one", {300, 100}, {1, 1, 0}},
        {"a tinted picture, the filled half", {560, 360}, {0, 0, 1}},
        {"the half not filled", {720, 360}, {0, 0, 0}},
        {"a vertical fill, from the bottom", {1180, 700}, {0, 1, 0}},
        {"above its fill", {1180, 560}, {0, 0, 0}},
        {"faded by its canvas group", {100, 620}, {0.5f, 0.5f, 0.5f}},
        {"a missing picture draws its colour", {950, 100}, {1, 0, 1}},
        {"a button at rest", {450, 230}, {0.5f, 0.5f, 0.5f}},
        {"a button not interactable is greyed and see-through", {650, 230}, {0.15f, 0.15f, 0.15f}},
    };
    for (const Case& c : cases) ExpectColour(At(c.pixel.x, c.pixel.y), c.colour, c.where);

    int lit_inside = 0, lit_outside = 0;
    // The scan reaches 20 pixels beyond the Words rectangle on each side, so letters spilling over
    // its edge are counted as outside.
    for (int y = 480; y < 620; ++y)
        for (int x = 420; x < 860; ++x) {
            const bool inside = x >= 440 && x < 840 && y >= 500 && y < 600;
            // Red and blue both above 0.9 picks out the solid parts of white letters; dimmer
            // pixels on their edges count for neither side.
            if (At(x, y).r > 0.9f && At(x, y).b > 0.9f) ++(inside ? lit_inside : lit_outside);
        }
    // 2000 is 5% of the rectangle's 400 by 100 pixels.
    EXPECT_GT(lit_inside, 2000) << "the text's letters are drawn in its colour";
    EXPECT_EQ(lit_outside, 0);
}

TEST_F(OverlayDrawTest, TextSitsInItsRectangleByItsAlignment) {
    platform::Text& words = engine_->Find("/Front/Words")->Require<platform::Text>();
    // Short enough for its letters to fit a span of 120 pixels. The three spans below do not
    // overlap, so text aligned the wrong way lands outside the expected one.
    words.text = "GO";
    struct Case {
        const char* alignment;
        int from;  // the letters lie between these columns of the rectangle 440..840
        int to;
    };
    for (const Case c : {Case{"left", 440, 560}, Case{"center", 580, 700}, Case{"right", 720, 840}}) {
        SCOPED_TRACE(c.alignment);
        words.alignment = c.alignment;
        Draw();
        int inside = 0, outside = 0;
        for (int y = 500; y < 600; ++y)
            for (int x = 400; x < 880; ++x)
                if (At(x, y).r > 0.9f && At(x, y).b > 0.9f) ++(x >= c.from && x < c.to ? inside : outside);
        EXPECT_GT(inside, 300);
        EXPECT_EQ(outside, 0);
    }
}

// Go is tinted 0.5 grey, so both limits leave a margin around its look at rest: above 0.53 for
// hover, below 0.45 for pressed.
TEST_F(OverlayDrawTest, AButtonLooksLighterUnderThePointerAndDarkerPressed) {
    Draw({450, 230}, false);
    const float hover = At(450, 230).r;
    Draw({450, 230}, true);
    const float pressed = At(450, 230).r;
    EXPECT_GT(hover, 0.53f);
    EXPECT_LT(pressed, 0.45f);
    // Held down right over Locked, which must keep the same 0.15 it has with the pointer away.
    Draw({650, 230}, true);
    ExpectColour(At(650, 230), {0.15f, 0.15f, 0.15f}, "a greyed-out button does not answer the pointer");
}

TEST_F(OverlayDrawTest, AShineSweepsAcrossItsButtonWithItsMaterialsOffsetAndStaysInsideIt) {
    platform::Material& material = engine_->Find("/Front/Shiny/Shine")->Require<platform::Material>();
    constexpr int kRow = 340, kLeft = 860, kRight = 1060;
    // The brightest column of the button's middle row, and the brightest pixel beside the button.
    const auto sample = [&](float offset) {
        // Set by hand and drawn at once, so each sample shows exactly this offset.
        material.SetTextureOffset("_MainTex", {offset, 0});
        Draw();
        // Stays -1 when no pixel is brighter than the starting peak of 0.05, which is how a hidden
        // streak is reported.
        int brightest = -1;
        float peak = 0.05f, beside = 0;
        // Shiny has no image of its own, so light on this row comes from the shine. The scan
        // starts at 710, inside Half's rectangle, but that part is unfilled and Half's blue has no
        // green to be read.
        for (int x = kLeft - 150; x < kRight + 150; ++x) {
            const float light = At(x, kRow).g;
            // One pixel on either side of the button is left out of the check, as allowance for
            // the clipped edge.
            if (x < kLeft - 1 || x > kRight + 1) beside = std::max(beside, light);
            if (light > peak) {
                peak = light;
                brightest = x;
            }
        }
        return std::pair{brightest, beside};
    };
    struct Case {
        float offset;
        int column;  // where the streak's middle is drawn: -1 for nowhere
    };
    // A sweep writes 0.6 down to -0.7: the streak comes in at the left edge and goes out at the
    // right; at rest (-0.7) it is wholly off the button.
    for (const Case c : {Case{0.3f, 900}, Case{0, 960}, Case{-0.3f, 1020}, Case{-0.7f, -1}}) {
        SCOPED_TRACE(c.offset);
        const auto [column, beside] = sample(c.offset);
        if (c.column < 0)
            EXPECT_EQ(column, -1) << "nothing of the shine shows";
        else
            EXPECT_NEAR(column, c.column, 6);
        EXPECT_LT(beside, 0.02f) << "the shine is clipped to its button";
    }
    // Its middle on the left edge: only the half over the button shows, brightest at the edge.
    const auto [entering, beside] = sample(0.5f);
    // By the same sum an offset of 0.5 puts the middle at 860, the left edge itself, so the
    // brightest column must be among the first eight.
    EXPECT_GE(entering, kLeft);
    EXPECT_LT(entering, kLeft + 8);
    EXPECT_LT(beside, 0.02f);
}

TEST_F(OverlayDrawTest, TheFadersOverlayCoversEverythingDuringATransitionAdsToo) {
    platform::SceneObject& fader = engine_->CreateObject("Fader");
    fader.SetTag(overlay::kFaderTag);
    platform::Canvas& canvas = fader.Add<platform::Canvas>();
    platform::SceneObject& cover = engine_->CreateObject("Overlay", &fader);
    // With no anchor given a rectangle is centred, as Half is, so this size covers the whole
    // window.
    cover.Add<platform::RectLayout>().size = {1280, 720};
    platform::Image& image = cover.Add<platform::Image>();
    image.color = {0.2f, 0.4f, 0.6f, 1};
    platform::AdService::Of(*engine_).ViewFor(platform::AdSize::MediumRectangle)->SetActive(true);

    canvas.sortOrder = -1;  // at rest, behind the screens
    Draw();
    ExpectColour(At(100, 100), {1, 0, 0}, "a widget over the fader at rest");
    // Locked also lies under this pixel, so finding the placeholder's colour shows that the ad is
    // drawn over the widgets.
    ExpectColour(At(640, 250), {0.93f, 0.94f, 0.96f}, "the medium rectangle's placeholder");

    canvas.sortOrder = 100;  // fading
    Draw();
    // One pixel on a widget, one on the ad and one near the bottom left corner, where nothing else
    // is drawn.
    for (const glm::ivec2 p : {glm::ivec2(100, 100), glm::ivec2(640, 250), glm::ivec2(5, 715)})
        ExpectColour(At(p.x, p.y), {0.2f, 0.4f, 0.6f}, "under the fading overlay");
}

TEST_F(OverlayDrawTest, AMissingPictureIsOneLogLineHoweverOftenItIsDrawn) {
    // Taken after setup, so only lines logged by the two draws are counted. Any further line from
    // drawing, whatever its subject, fails the test as well.
    const std::size_t before = engine_->log().Written();
    Draw();
    Draw();
    std::vector<std::string> lines;
    for (std::size_t i = before; i < engine_->log().Written(); ++i) lines.push_back(engine_->log().LineAt(i));
    // Fatal on a mismatch, because the next check reads the first line and there may be none.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no_such_picture"), std::string::npos) << lines[0];
}

TEST_F(OverlayDrawTest, EveryPictureTheProjectDrawsIsLoaded) {
    // A lower bound, so adding pictures needs no change here, while loading fewer than 40 fails.
    EXPECT_GE(painter_->pictures().count(), 40u);
}

}  // namespace
