// The touch regions of the driving screen: where they are in windows of any shape, and what is
// drawn of them.

#include <gtest/gtest.h>
#include <imgui.h>

#include "gameplay_fixture.h"
#include "input/desktop_input.h"
#include "input/touch_layout.h"
#include "input/touch_layout_draw.h"

namespace {

using input::TouchRegion;

TEST(TouchLayout, RegionsSitOnTheDrivingScreensPicturesAndScaleWithTheWindow) {
    struct Case {
        glm::ivec2 window;
        float scale;
    };
    for (const Case& c :
         {Case{{1280, 720}, 1}, Case{{2560, 1440}, 2}, Case{{640, 720}, 0.5f}, Case{{1920, 720}, 1}}) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        const auto rects = input::TouchRegions(c.window);
        for (const input::RegionRect& r : rects) {
            EXPECT_GE(r.min.x, 0);
            EXPECT_GE(r.min.y, 0);
            EXPECT_LE(r.max.x, c.window.x);
            EXPECT_LE(r.max.y, c.window.y);
            EXPECT_EQ(input::RegionAt((r.min + r.max) * 0.5f, c.window), r.region);
            for (const input::RegionRect& other : rects) {
                if (&other == &r) continue;
                EXPECT_TRUE(r.max.x < other.min.x || other.max.x < r.min.x || r.max.y < other.min.y ||
                            other.max.y < r.min.y);
            }
        }
        // The steering hangs from the bottom left corner, the accelerator from the bottom right.
        EXPECT_EQ((rects[0].min + rects[0].max) * 0.5f, glm::vec2(110 * c.scale, c.window.y - 110 * c.scale));
        EXPECT_FLOAT_EQ((rects[3].min.x + rects[3].max.x) * 0.5f, c.window.x - 110 * c.scale);
        EXPECT_EQ(input::RegionAt(glm::vec2(c.window) * 0.5f, c.window), TouchRegion::None);
    }
}

class TouchLayoutDrawing : public GameplayRun {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // leaves no window settings file behind
        io.DisplaySize = {1280, 720};
        io.DeltaTime = 1.0f / 60;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        LoadGameplay(1, 0);
        engine().RunFrame();
        SkipIntro();  // the level's ticket sale, skipped as a player in a hurry would
    }
    void TearDown() override { ImGui::DestroyContext(); }

    // The vertices drawn in one frame of the touch layout, and how many have this colour.
    int Draw(ImU32 colour, int* of_colour) {
        ImGui::NewFrame();
        input::DrawTouchLayout(input_, engine(), {1280, 720});
        ImGui::Render();
        const ImDrawData* data = ImGui::GetDrawData();
        *of_colour = 0;
        for (int l = 0; l < data->CmdListsCount; ++l)
            for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) *of_colour += v.col == colour;
        return data->TotalVtxCount;
    }

    input::DesktopInput input_;
};

TEST_F(TouchLayoutDrawing, TheRegionsAreDrawnInTheDrivingScreenAndAHeldOneLightsUp) {
    const ImU32 lit = IM_COL32(255, 255, 255, 96);
    int lit_vertices = 0;
    EXPECT_GT(Draw(lit, &lit_vertices), 0);
    EXPECT_EQ(lit_vertices, 0);

    const input::RegionRect brake = input::TouchRegions({1280, 720})[2];
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 3;
    touch.tfinger.x = (brake.min.x + brake.max.x) / 2 / 1280;
    touch.tfinger.y = (brake.min.y + brake.max.y) / 2 / 720;
    input_.Handle(touch, engine(), {1280, 720});
    Draw(lit, &lit_vertices);
    EXPECT_GT(lit_vertices, 0);
}

TEST_F(TouchLayoutDrawing, NothingIsDrawnWhileTheDrivingControlsAreHidden) {
    engine().Find("/HUD/ControlButtons/ControllerBtn")->SetActive(false);
    int unused = 0;
    EXPECT_EQ(Draw(0, &unused), 0);
}

}  // namespace
