// The overlay's share of a frame on the CPU: laying out the gameplay scene's live canvases and
// finding the button under the pointer, and building the whole 2D layer's draw lists (widgets,
// driving display, minimap, ad placeholders) as the window does every frame, on the driving screen
// of career level 0 in a 1280x720 window. No GL: the draw lists are built and thrown away.

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <memory>

#include "engine/engine.h"
#include "gameplay_start.h"
#include "overlay/overlay_painter.h"
#include "overlay/pointer.h"
#include "overlay/screen_layout.h"

namespace {

constexpr glm::ivec2 kWindow{1280, 720};

// Career level 0 past its intro and start interstitial, its instruction put away.
std::unique_ptr<platform::Engine> DrivingScreen() {
    auto engine = StartCareerLevel();
    if (!engine) return nullptr;
    engine->RunFor(4.5);
    if (platform::SceneObject* panel = engine->Find("/HUD/Instructionpanel")) panel->SetActive(false);
    engine->RunFor(0.5);
    return engine;
}

void BM_LayOutAndHitTest(benchmark::State& state) {
    auto engine = DrivingScreen();
    if (!engine) return state.SkipWithError("the gameplay scene does not load");
    std::size_t widgets = 0;
    for (auto _ : state) {
        const overlay::ScreenLayout screen = overlay::LayOutScreen(*engine, kWindow);
        benchmark::DoNotOptimize(overlay::ButtonUnder(screen, {60, 60}));
        widgets = 0;
        for (const overlay::LaidCanvas& canvas : screen.canvases) widgets += canvas.widgets.size();
    }
    state.counters["widgets"] = static_cast<double>(widgets);
}
BENCHMARK(BM_LayOutAndHitTest)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawLists(benchmark::State& state) {
    auto engine = DrivingScreen();
    if (!engine) return state.SkipWithError("the gameplay scene does not load");
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(kWindow.x, kWindow.y);
    io.DeltaTime = 1.0f / 60;
    {
        // Without GL no picture is loaded (the empty folder fails, the fonts still load): each
        // picture is drawn as its colour, the same work for the draw list.
        overlay::OverlayPainter painter;
        (void)painter.Load({});
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        long long vertices = 0;
        for (auto _ : state) {
            ImGui::NewFrame();
            painter.Draw(*engine, kWindow, {640, 400}, false);
            ImGui::Render();
            vertices = ImGui::GetDrawData()->TotalVtxCount;
        }
        state.counters["vertices"] = static_cast<double>(vertices);
    }
    ImGui::DestroyContext();
}
BENCHMARK(BM_BuildDrawLists)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
