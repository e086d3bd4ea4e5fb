// The game's screens in a real window with no display (SDL's offscreen video, Mesa's software
// renderer): each scenario of tests/screenshots plays its screen and saves it under the build
// tree, where the pictures stay to be looked at; each picture must show the 3D view where the
// layout puts it (the road, the bus, the coins, the booth), not an empty or broken frame.
// Skipped only where no OpenGL window can be opened at all.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "desktop/window.h"
#include "desktop/windowed_runs.h"
#include "overlay/screen_layout.h"
#include "setup/game_setup.h"

namespace {

struct Rgb {
    float r, g, b;
};
using ColourClass = std::function<bool(const Rgb&)>;

// The road's asphalt, lit and fogged a little: a dark, nearly even grey.
bool Asphalt(const Rgb& c) {
    return c.r > 0.1f && c.r < 0.42f && std::abs(c.r - c.g) < 0.05f && std::abs(c.g - c.b) < 0.07f;
}
// The first bus's yellow paint, in sun or shade.
bool BusYellow(const Rgb& c) {
    return c.r > 0.45f && c.g > 0.35f && c.b < 0.3f && c.r - c.b > 0.3f;
}
// A coin's gold.
bool Gold(const Rgb& c) {
    return c.r > 0.55f && c.g > 0.4f && c.b < 0.35f && c.r - c.b > 0.35f;
}
// The ticket booth's red.
bool BoothRed(const Rgb& c) {
    return c.r > 0.45f && c.g < 0.35f && c.b < 0.3f;
}

// The sky between the buildings up the street: a light, slightly hazy blue.
bool Sky(const Rgb& c) {
    return c.b > 0.7f && c.b - c.r > 0.1f && c.r > 0.4f;
}
// The panels' and the driving display's dark blue glass, over whatever the city shows behind it.
bool PanelGlass(const Rgb& c) {
    return c.r < 0.3f && c.g < 0.3f && c.b < 0.45f && c.b > c.r;
}
// A blue button's face.
bool ButtonBlue(const Rgb& c) {
    return c.b > 0.6f && c.b - c.r > 0.3f;
}

// A rectangle of the 1280x720 picture (top-left origin) where at least a share of the pixels are
// of a colour.
struct Expect {
    const char* what;
    int x0, y0, x1, y1;
    ColourClass colour;
    double share;
};

struct Screen {
    const char* name;
    std::vector<Expect> expects;
};

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = {
        {"driving",
         {{"the bus ahead of the camera", 560, 440, 720, 560, BusYellow, 0.5},
          {"the road left of the bus", 150, 600, 450, 720, Asphalt, 0.5}}},
        {"stop_door_camera",
         {{"the bus at the stop", 720, 430, 930, 500, BusYellow, 0.3},
          {"the road beyond the bus", 1000, 620, 1280, 720, Asphalt, 0.4}}},
        {"hurdle_course",
         {{"the bus at the start", 560, 440, 720, 560, BusYellow, 0.5},
          {"the course's road", 150, 600, 450, 720, Asphalt, 0.5}}},
        {"free_mode_coins",
         {{"the bus", 560, 440, 720, 560, BusYellow, 0.5},
          {"the road", 150, 600, 450, 720, Asphalt, 0.5},
          {"coins up the street", 420, 140, 680, 300, Gold, 0.01}}},
        {"intro_cutscene",
         {{"the road before the booth", 0, 450, 450, 720, Asphalt, 0.5},
          {"the ticket booth", 580, 310, 690, 395, BoothRed, 0.5}}},
    };
    return screens;
}

// Named in test output by the screen, not by its bytes.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

// Opens the offscreen window, or says why the test is skipped.
std::unique_ptr<desktop::Window> OpenWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SetUpGame();
    try {
        return std::make_unique<desktop::Window>("citybus screenshots", glm::ivec2(1280, 720));
    } catch (const desktop::NoWindow& e) {
        std::cerr << e.what() << "\n";
        return nullptr;
    }
}

// Each rectangle of the picture holds at least its share of pixels of its colour.
void ExpectPicture(const std::filesystem::path& png, const std::vector<Expect>& expects) {
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no picture at " << png;
    const std::unique_ptr<unsigned char, void (*)(void*)> owned(pixels, stbi_image_free);
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 720);
    for (const Expect& e : expects) {
        int matching = 0, all = 0;
        for (int y = std::max(e.y0, 0); y < std::min(e.y1, height); ++y)
            for (int x = std::max(e.x0, 0); x < std::min(e.x1, width); ++x, ++all) {
                const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
                matching += e.colour({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f});
            }
        ASSERT_GT(all, 0) << e.what << " lies outside " << png;
        EXPECT_GE(static_cast<double>(matching) / all, e.share) << e.what << " in " << png;
    }
}

class Screenshots : public ::testing::TestWithParam<Screen> {};

TEST_P(Screenshots, TheScreenShowsTheCityWhereTheLayoutPutsIt) {
    const Screen& screen = GetParam();
    const std::unique_ptr<desktop::Window> window = OpenWindow();
    if (!window) GTEST_SKIP() << "no OpenGL window";
    const std::filesystem::path out_dir = CITYBUS_SCREENSHOTS_OUT;
    const std::filesystem::path png = out_dir / (std::string(screen.name) + ".png");
    std::filesystem::remove(png);
    desktop::WindowRunOptions window_options;
    window_options.screenshots = out_dir;
    // These checks are on the 3D view, so the widgets are left out of its pictures.
    window_options.overlay = false;
    std::ostringstream out;
    const int failures = desktop::RunScenariosInWindow(
        *window,
        {std::filesystem::path(CITYBUS_SCREENSHOT_SCENARIOS) / (std::string(screen.name) + ".scenario")}, {},
        window_options, out);
    ASSERT_EQ(failures, 0) << out.str();

    ExpectPicture(png, screen.expects);
}

INSTANTIATE_TEST_SUITE_P(GameScreens, Screenshots, ::testing::ValuesIn(Screens()),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.name);
                         });

// A screen with the widgets drawn: the widgets named (scene paths) are found in the layout the
// overlay drew at the screenshot, and their rectangles must show them in their colours; the city
// must show behind.
struct WidgetExpect {
    const char* path;
    ColourClass colour;
    double share;
};

struct OverlayScreen {
    const char* name;
    std::vector<WidgetExpect> widgets;
};

const std::vector<OverlayScreen>& OverlayScreens() {
    static const std::vector<OverlayScreen> screens = {
        {"driving", {{"/HUD/DashboardBtn", PanelGlass, 0.4}, {"/HUD/pauseBtn", PanelGlass, 0.3}}},
        {"pause_panel",
         {{"/HUD/LevelPausePanel/ResumeButton", ButtonBlue, 0.4},
          {"/HUD/LevelPausePanel/HomeButton", ButtonBlue, 0.4}}},
        {"level_complete",
         {{"/HUD/LevelcompletePanel/HomeButton", ButtonBlue, 0.4},
          {"/HUD/LevelcompletePanel/ReplayButton", ButtonBlue, 0.4},
          {"/HUD/LevelcompletePanel/Title", PanelGlass, 0.3}}},
        {"level_failed",
         {{"/HUD/LevelFialedPaned/HomeButton", ButtonBlue, 0.4},
          {"/HUD/LevelFialedPaned/ReplayButton", ButtonBlue, 0.4},
          {"/HUD/LevelFialedPaned/Title", PanelGlass, 0.3}}},
        {"fuel_panel", {{"/HUD/fuelPanel", PanelGlass, 0.3}, {"/HUD/DashboardBtn", PanelGlass, 0.4}}},
        {"route_panel",
         {{"/HUD/Instructionpanel/CloseButton", ButtonBlue, 0.4},
          {"/HUD/Instructionpanel", PanelGlass, 0.3}}},
        {"last_route_complete",
         {{"/HUD/LevelcompletePanel/HomeButton", ButtonBlue, 0.4},
          {"/HUD/LevelcompletePanel/ReplayButton", ButtonBlue, 0.4}}},
    };
    return screens;
}

void PrintTo(const OverlayScreen& screen, std::ostream* out) {
    *out << screen.name;
}

class OverlayScreenshots : public ::testing::TestWithParam<OverlayScreen> {};

TEST_P(OverlayScreenshots, TheWidgetsAreDrawnWhereTheLayoutPutsThemOverTheCity) {
    const OverlayScreen& screen = GetParam();
    const std::unique_ptr<desktop::Window> window = OpenWindow();
    if (!window) GTEST_SKIP() << "no OpenGL window";
    const std::filesystem::path out_dir = std::filesystem::path(CITYBUS_SCREENSHOTS_OUT) / "overlay";
    const std::filesystem::path png = out_dir / (std::string(screen.name) + ".png");
    std::filesystem::remove(png);
    std::vector<Expect> expects = {{"the sky up the street", 580, 0, 720, 90, Sky, 0.5}};
    desktop::WindowRunOptions window_options;
    window_options.screenshots = out_dir;
    window_options.screenshotTaken = [&](platform::Engine& engine, const std::string&) {
        const overlay::ScreenLayout layout = overlay::LayOutScreen(engine, window->drawableSize());
        for (const WidgetExpect& w : screen.widgets) {
            const platform::SceneObject* object = engine.Find(w.path);
            ASSERT_NE(object, nullptr) << w.path;
            std::optional<overlay::WindowRect> rect;
            for (const overlay::LaidCanvas& canvas : layout.canvases)
                for (const overlay::LaidWidget& laid : canvas.widgets)
                    if (laid.object == object) rect = laid.rect;
            ASSERT_TRUE(rect) << w.path << " is not laid out";
            expects.push_back({w.path, static_cast<int>(rect->min.x), static_cast<int>(rect->min.y),
                               static_cast<int>(rect->max.x), static_cast<int>(rect->max.y), w.colour,
                               w.share});
        }
    };
    std::ostringstream out;
    const int failures = desktop::RunScenariosInWindow(
        *window,
        {std::filesystem::path(CITYBUS_SCREENSHOT_SCENARIOS) / (std::string(screen.name) + ".scenario")}, {},
        window_options, out);
    ASSERT_EQ(failures, 0) << out.str();
    ASSERT_EQ(expects.size(), screen.widgets.size() + 1) << "the screenshot was not taken";
    ExpectPicture(png, expects);
}

INSTANTIATE_TEST_SUITE_P(GameScreens, OverlayScreenshots, ::testing::ValuesIn(OverlayScreens()),
                         [](const ::testing::TestParamInfo<OverlayScreen>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
