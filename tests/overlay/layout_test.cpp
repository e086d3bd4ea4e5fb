// Widget layout from a canvas's reference resolution to windows of any size and shape.

#include <gtest/gtest.h>

#include <string>

#include "overlay/widget_layout.h"

namespace {

using overlay::CanvasFrame;
using overlay::LayoutFrame;
using overlay::Placement;
using overlay::PlaceWidget;
using overlay::WindowRect;

// Edges may differ by a thousandth of a pixel, since scales such as 1024 / 1280 leave float
// rounding. EXPECT rather than ASSERT lets one wrong edge still report the others.
void ExpectRect(const WindowRect& actual, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(actual.min.x, min.x, 1e-3);
    EXPECT_NEAR(actual.min.y, min.y, 1e-3);
    EXPECT_NEAR(actual.max.x, max.x, 1e-3);
    EXPECT_NEAR(actual.max.y, max.y, 1e-3);
}

// The widget's offset counts y upwards but the expected corners count it downwards, so an offset
// of +50 lowers both expected y values by 50 at scale 1.
struct LayoutCase {
    const char* what;
    glm::ivec2 window;
    Placement widget;
    glm::vec2 min;  // where it must land, window pixels, y down
    glm::vec2 max;
};

// The rows expect the smaller of the two window-to-reference ratios as the scale: 1024x768 gives
// min(0.8, 1.067) = 0.8, so a centred 200x100 widget becomes 160x80 around (512, 384). The anchor
// is a fraction of the parent, and the offset runs from there to the widget's centre. A widget as
// wide as the reference departs from this scale in the wider windows and spans their full width.
TEST(WidgetLayout, WidgetsOfA1280By720CanvasLandWhereTheirAnchorsPutThemInAnyWindow) {
    const LayoutCase cases[] = {
        {"centred, same window", {1280, 720}, {{0.5f, 0.5f}, {0, 0}, {200, 100}}, {540, 310}, {740, 410}},
        {"offset up and right: y grows upwards in the layout",
         {1280, 720},
         {{0.5f, 0.5f}, {100, 50}, {200, 100}},
         {640, 260},
         {840, 360}},
        {"bottom left corner", {1280, 720}, {{0, 0}, {60, 60}, {80, 80}}, {20, 620}, {100, 700}},
        {"top right corner", {1280, 720}, {{1, 1}, {-60, -60}, {80, 80}}, {1180, 20}, {1260, 100}},
        {"half size window scales everything by half",
         {640, 360},
         {{1, 1}, {-60, -60}, {80, 80}},
         {590, 10},
         {630, 50}},
        {"wider window: a corner widget stays in its corner at the height's scale",
         {2560, 720},
         {{1, 1}, {-60, -60}, {80, 80}},
         {2460, 20},
         {2540, 100}},
        {"taller window: the width sets the scale, the bottom stays the bottom",
         {1280, 1440},
         {{0, 0}, {60, 60}, {80, 80}},
         {20, 1340},
         {100, 1420}},
        {"4:3 window scales by the width",
         {1024, 768},
         {{0.5f, 0.5f}, {0, 0}, {200, 100}},
         {432, 344},
         {592, 424}},
        {"moved by its object's pose, as a tween slides it",
         {1280, 720},
         {{0.5f, 0.5f}, {0, 0}, {200, 100}, {-2000, 0}},
         {-1460, 310},
         {-1260, 410}},
        {"grown by its object's scale about its centre",
         {1280, 720},
         {{0.5f, 0.5f}, {0, 0}, {200, 100}, {0, 0}, {2, 0.5f}},
         {440, 335},
         {840, 385}},
        {"full-screen widget fills a wider window",
         {2560, 720},
         {{0.5f, 0.5f}, {0, 0}, {1280, 720}},
         {0, 0},
         {2560, 720}},
        {"full-width strip keeps its height and spans a wider window",
         {1920, 720},
         {{0.5f, 0}, {0, 110}, {1280, 220}},
         {0, 500},
         {1920, 720}},
        {"negative size draws nothing",
         {1280, 720},
         {{0.5f, 0.5f}, {0, 0}, {-10, -10}},
         {640, 360},
         {640, 360}},
    };
    for (const LayoutCase& c : cases) {
        // Names the failing row, since all rows share the same assertions.
        SCOPED_TRACE(c.what);
        const LayoutFrame canvas = CanvasFrame({1280, 720}, c.window);
        ExpectRect(PlaceWidget(canvas, c.widget).rect, c.min, c.max);
    }
}

TEST(WidgetLayout, ChildrenAreLaidOutInTheirParentsRectangle) {
    const LayoutFrame canvas = CanvasFrame({1280, 720}, {1280, 720});
    // A panel in the middle, its title near its top, a button on its bottom edge.
    const LayoutFrame panel = PlaceWidget(canvas, {{0.5f, 0.5f}, {0, 0}, {720, 480}});
    // The panel covers (280, 120) to (1000, 600); 50 down from its top middle (640, 120) is the
    // title's centre, (640, 170).
    ExpectRect(PlaceWidget(panel, {{0.5f, 1}, {0, -50}, {600, 60}}).rect, {340, 140}, {940, 200});
    // From the panel's bottom middle (640, 600), 220 left and 70 up gives the centre (420, 530).
    ExpectRect(PlaceWidget(panel, {{0.5f, 0}, {-220, 70}, {180, 70}}).rect, {330, 495}, {510, 565});
    // A label as large as its button covers the button, whatever the window.
    const LayoutFrame wide = CanvasFrame({1280, 720}, {2000, 600});
    // The scale here is 600 / 720, so the label matches the button only if both sizes are scaled
    // once, not again for the nested one.
    const LayoutFrame button = PlaceWidget(wide, {{1, 0}, {-110, 70}, {160, 70}});
    const WindowRect label = PlaceWidget(button, {{0.5f, 0.5f}, {0, 0}, {160, 70}}).rect;
    ExpectRect(label, button.rect.min, button.rect.max);
}

TEST(WidgetLayout, ChildrenOfAStretchedStripStayAtItsEnds) {
    // The driving controls: steering at the left end, pedals at the right end of a full-width strip.
    const LayoutFrame strip =
        PlaceWidget(CanvasFrame({1280, 720}, {1920, 720}), {{0.5f, 0}, {0, 110}, {1280, 220}});
    // The strip starts at x 0 because it is stretched; at its plain 1280 width it would start at
    // 320, and this control at 360 instead of 40.
    ExpectRect(PlaceWidget(strip, {{0, 0}, {110, 110}, {140, 140}}).rect, {40, 540}, {180, 680});
    ExpectRect(PlaceWidget(strip, {{1, 0}, {-110, 110}, {120, 180}}).rect, {1750, 520}, {1870, 700});
}

TEST(WidgetLayout, AWindowOrReferenceWithNoAreaGivesNoArea) {
    for (const auto& [reference, window] : {std::pair{glm::vec2(1280, 720), glm::ivec2(0, 0)},
                                            std::pair{glm::vec2(0, 720), glm::ivec2(1280, 720)},
                                            std::pair{glm::vec2(1280, 720), glm::ivec2(-5, 720)}}) {
        const LayoutFrame canvas = CanvasFrame(reference, window);
        const WindowRect rect = PlaceWidget(canvas, {{0.5f, 0.5f}, {10, 10}, {100, 30}}).rect;
        // One side of zero length is enough to pass, while a NaN from dividing by the zero
        // reference width would fail.
        EXPECT_FLOAT_EQ(rect.size().x * rect.size().y, 0);
    }
}

}  // namespace
