// The menu screens in a real window with no display, as a player meets them: the scenario runner
// plays tests/screenshots/menus.scenario, and at each `screenshot` the harness draws the 3D view
// from the scene's camera with the overlay's widgets over it (the game's frame), saves the picture
// under the build tree and notes where the layout put the widgets. Each check reads a widget's
// pixels there: the logo, the buttons' faces and icons, the bus on its stand, the level grid.
// Skipped only where no OpenGL window can be opened at all.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/window.h"
#include "engine/engine.h"
#include "overlay/overlay_painter.h"
#include "overlay/screen_layout.h"
#include "render/draw_list.h"
#include "render/gl_renderer.h"
#include "render/scene_collector.h"
#include "scenario/runner.h"
#include "setup/game_setup.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    float r, g, b;
};
using ColourClass = std::function<bool(const Rgb&)>;

bool Green(const Rgb& c) {
    return c.g > c.r + 0.15f && c.g > c.b + 0.1f;
}
bool Blue(const Rgb& c) {
    return c.b > c.r + 0.2f && c.b > c.g + 0.05f;
}
bool Red(const Rgb& c) {
    return c.r > 0.55f && c.g < 0.4f && c.b < 0.4f;
}
// The logo's and the arrows' gold, the rate-us orange, the bus's yellow paint.
bool Gold(const Rgb& c) {
    return c.r > 0.6f && c.g > 0.35f && c.b < 0.35f && c.r - c.b > 0.35f;
}
bool Dark(const Rgb& c) {
    return c.r + c.g + c.b < 0.9f;
}
bool White(const Rgb& c) {
    return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
}
// The backdrop's sky: light blue.
bool Sky(const Rgb& c) {
    return c.b > 0.6f && c.b > c.r + 0.1f;
}

// At least share of the pixels in a part of a widget's rectangle (its shares of width and height
// from the top left) are of a colour.
struct Expect {
    const char* what;
    const char* path;
    glm::vec2 from, to;
    ColourClass colour;
    double share;
};

struct Shot {
    const char* name;
    std::vector<Expect> expects;
};

const glm::vec2 kWhole0{0, 0}, kWhole1{1, 1};
// The disc at a menu button's left end that carries its icon.
const glm::vec2 kIcon0{0.04f, 0.2f}, kIcon1{0.2f, 0.7f};

const std::vector<Shot>& Shots() {
    static const std::vector<Shot> shots = {
        {"splash",
         {{"the logo's gold rim and bus", "/Screen/Logo", kWhole0, kWhole1, Gold, 0.1},
          {"the logo's blue roundel", "/Screen/Logo", {0.2f, 0.1f}, {0.8f, 0.3f}, Blue, 0.3},
          {"the title's gold letters", "/Screen/Title", {0.3f, 0.2f}, {0.7f, 0.8f}, Gold, 0.05},
          {"the sky behind", "/Screen/Backdrop", {0.0f, 0.15f}, {0.2f, 0.3f}, Sky, 0.6},
          {"the progress bar's dark frame", "/Screen/ProgressBar", {0.9f, 0.3f}, {0.98f, 0.7f}, Dark, 0.6}}},
        {"splash_ad",
         {{"the medium rectangle's card in its frame",
           "/Screen/BannerFrame",
           {0.2f, 0.3f},
           {0.8f, 0.7f},
           White,
           0.3},
          {"the progress bar filling", "/Screen/ProgressBar", {0.02f, 0.3f}, {0.1f, 0.7f}, Gold, 0.5}}},
        {"main_menu",
         {{"the play button's green face", "/Screen/PlayButton", {0.3f, 0.2f}, {0.9f, 0.6f}, Green, 0.6},
          {"the play button's label", "/Screen/PlayButton", {0.5f, 0.3f}, {0.75f, 0.7f}, White, 0.05},
          {"more games: blue", "/Screen/MoreGamesButton", {0.3f, 0.2f}, {0.9f, 0.6f}, Blue, 0.6},
          {"more games: its icon", "/Screen/MoreGamesButton", kIcon0, kIcon1, White, 0.1},
          {"rate us: orange", "/Screen/RateUsButton", {0.3f, 0.2f}, {0.9f, 0.6f}, Gold, 0.6},
          // Its shine may be sweeping across it, lightening a band of its face.
          {"remove ads: red", "/Screen/RemoveAdsButton", {0.3f, 0.2f}, {0.9f, 0.6f}, Red, 0.35},
          {"the logo", "/Screen/Logo", kWhole0, kWhole1, Gold, 0.1}}},
        {"garage",
         {{"the bus on its stand", "/Screen/TouchArea", {0.3f, 0.3f}, {0.7f, 0.6f}, Gold, 0.3},
          {"the stand under its lights", "/Screen/TouchArea", {0.1f, 0.85f}, {0.9f, 0.95f}, White, 0.3},
          {"the next arrow", "/Screen/NextButton", {0.1f, 0.1f}, {0.9f, 0.9f}, Gold, 0.3},
          {"the select button", "/Screen/SelectButton", {0.3f, 0.2f}, {0.9f, 0.6f}, Blue, 0.6},
          {"the figures panel", "/Screen/Figures", {0.05f, 0.05f}, {0.95f, 0.95f}, Dark, 0.5}}},
        {"mode_instruction",
         {{"the instruction sheet", "/Screen/Instruction", {0.3f, 0.3f}, {0.7f, 0.9f}, Dark, 0.6},
          {"its heading", "/Screen/Instruction/Heading", {0.3f, 0.2f}, {0.7f, 0.8f}, Gold, 0.05},
          {"its close control", "/Screen/Instruction/CloseButton", {0.6f, 0.2f}, {0.9f, 0.6f}, Blue, 0.6}}},
        {"mode_selection",
         {{"career: green", "/Screen/CareerButton", {0.1f, 0.3f}, {0.9f, 0.4f}, Green, 0.3},
          {"career: its stop sign", "/Screen/CareerButton", {0.3f, 0.3f}, {0.7f, 0.6f}, White, 0.3},
          {"parking: blue", "/Screen/ParkingButton", {0.1f, 0.3f}, {0.9f, 0.4f}, Blue, 0.3},
          {"hurdle: orange", "/Screen/HurdleButton", {0.1f, 0.3f}, {0.9f, 0.4f}, Gold, 0.3},
          {"career's progress", "/Screen/CareerButton/Progress", {0.4f, 0.2f}, {0.6f, 0.8f}, Gold, 0.05}}},
        {"level_selection",
         {{"level 1's tile", "/Screen/Levels/Level1", {0.1f, 0.1f}, {0.9f, 0.3f}, Blue, 0.6},
          {"level 1 the newest",
           "/Screen/Levels/Level1/NewestMarker",
           {0.3f, 0.3f},
           {0.7f, 0.7f},
           Green,
           0.5},
          {"level 2's lock", "/Screen/Levels/Level2/lock", {0.3f, 0.4f}, {0.7f, 0.8f}, White, 0.2},
          {"level 10's tile", "/Screen/Levels/Level10", {0.1f, 0.1f}, {0.9f, 0.3f}, Blue, 0.6}}},
        {"loading",
         {{"the logo", "/Screen/Logo", kWhole0, kWhole1, Gold, 0.1},
          {"the loading line", "/Screen/Label", {0.3f, 0.3f}, {0.7f, 0.7f}, White, 0.05}}},
    };
    return shots;
}

// Where the widgets a shot checks lay, in window pixels, when it was taken.
using Layout = std::map<std::string, overlay::WindowRect>;

// Plays the menus once for every test: the pictures and where their widgets were.
class MenuRun {
public:
    static MenuRun& Get() {
        static MenuRun run;
        return run;
    }
    const std::string& skipped() const { return skipped_; }
    int failures() const { return failures_; }
    const std::string& output() const { return output_; }
    const Layout* LayoutOf(const std::string& shot) const {
        auto it = layouts_.find(shot);
        return it == layouts_.end() ? nullptr : &it->second;
    }
    static fs::path PictureOf(const std::string& shot) {
        return fs::path(CITYBUS_MENU_SHOTS) / (shot + ".png");
    }

private:
    MenuRun() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SetUpGame();
        std::unique_ptr<desktop::Window> window;
        try {
            window = std::make_unique<desktop::Window>("citybus menu screenshots", glm::ivec2(1280, 720));
        } catch (const desktop::NoWindow& e) {
            skipped_ = e.what();
            return;
        }
        fs::create_directories(CITYBUS_MENU_SHOTS);
        render::SceneCollector collector;
        render::DrawList list;
        render::GlRenderer renderer(fs::path(CITYBUS_ASSETS_DIR) / "pictures");
        overlay::OverlayPainter painter;
        if (const platform::Status loaded = painter.Load(CITYBUS_ASSETS_DIR); !loaded.ok()) {
            output_ = loaded.error();
            failures_ = 1;
            return;
        }
        scenario::RunOptions options;
        options.screenshot = [&](platform::Engine& engine, const std::string& name) -> std::string {
            const glm::ivec2 size = window->drawableSize();
            collector.Reset();
            collector.Collect(engine, list);
            renderer.Draw(list, size.x, size.y, engine.log());
            window->BeginWidgets();
            painter.Draw(engine, size, {-1, -1}, false);
            window->EndWidgets();
            Note(engine, name, size);
            const std::string failed = window->SaveBackBuffer(PictureOf(name));
            window->Swap();
            return failed.empty() ? "screenshot saved: " + name : "error: screenshot " + name + ": " + failed;
        };
        std::ostringstream out;
        failures_ = scenario::RunScenarioFiles({fs::path(CITYBUS_SCREENSHOT_SCENARIOS) / "menus.scenario"},
                                               options, out);
        output_ = out.str();
    }

    // Notes where each widget the shot checks was drawn; one not drawn is left out.
    void Note(platform::Engine& engine, const std::string& shot, glm::ivec2 size) {
        Layout& layout = layouts_[shot];
        const overlay::ScreenLayout screen = overlay::LayOutScreen(engine, size);
        for (const Shot& s : Shots())
            for (const Expect& e : s.expects) {
                const platform::SceneObject* object = s.name == shot ? engine.Find(e.path) : nullptr;
                for (const overlay::LaidCanvas& canvas : screen.canvases)
                    for (const overlay::LaidWidget& widget : canvas.widgets)
                        if (object && widget.object == object) layout[e.path] = widget.rect;
            }
    }

    std::string skipped_;
    int failures_ = 0;
    std::string output_;
    std::map<std::string, Layout> layouts_;
};

void PrintTo(const Shot& shot, std::ostream* out) {
    *out << shot.name;
}

class MenuScreens : public ::testing::TestWithParam<Shot> {};

TEST_P(MenuScreens, EachWidgetShowsWhereTheLayoutPutsIt) {
    const Shot& shot = GetParam();
    const MenuRun& run = MenuRun::Get();
    if (!run.skipped().empty()) GTEST_SKIP() << run.skipped();
    ASSERT_EQ(run.failures(), 0) << run.output();
    const Layout* layout = run.LayoutOf(shot.name);
    ASSERT_NE(layout, nullptr) << "no screenshot " << shot.name << " taken:\n" << run.output();

    const fs::path png = MenuRun::PictureOf(shot.name);
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no picture at " << png;
    const std::unique_ptr<unsigned char, void (*)(void*)> owned(pixels, stbi_image_free);
    for (const Expect& e : shot.expects) {
        SCOPED_TRACE(e.what);
        const auto at = layout->find(e.path);
        ASSERT_NE(at, layout->end()) << e.path << " is not drawn";
        const overlay::WindowRect& r = at->second;
        const glm::ivec2 p0(r.min + r.size() * e.from), p1(r.min + r.size() * e.to);
        int matching = 0, all = 0;
        for (int y = std::max(0, p0.y); y < std::min(height, p1.y); ++y)
            for (int x = std::max(0, p0.x); x < std::min(width, p1.x); ++x, ++all) {
                const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
                matching += e.colour({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f});
            }
        ASSERT_GT(all, 0) << e.path << " lies off the picture";
        EXPECT_GE(static_cast<double>(matching) / all, e.share) << e.path << " in " << png;
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuScreens, ::testing::ValuesIn(Shots()),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
