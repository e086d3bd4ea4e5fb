/*
 * Walks the live scene tree and turns it into flat, ordered lists of placed widgets, one list per
 * canvas. Search descends until it meets a canvas; Walk then carries the frame and the fade down
 * through that canvas, handing any nested canvas back to LayOutCanvas. The canvases are sorted
 * afterwards, and the place of the advertisements among them is worked out last, because it
 * depends on which canvas ended on top.
 */
#include "overlay/screen_layout.h"

#include <algorithm>

namespace overlay {

namespace {

// Just x and y of the local position and scale count; depth plays no part in the layout.
Placement PlacementOf(const platform::SceneObject& object, const platform::RectLayout& layout) {
    const platform::Transform& pose = object.transform();
    return {layout.anchor, layout.position, layout.size, glm::vec2(pose.localPosition()),
            glm::vec2(pose.localScale())};
}

// Having the component is enough, even a disabled one; whoever uses the layout must check enabled
// itself.
bool Drawn(const platform::SceneObject& object) {
    return object.Get<platform::Image>() || object.Get<platform::Text>() || object.Get<platform::Button>();
}

class Walker {
public:
    Walker(ScreenLayout& screen, glm::ivec2 window) : screen_(screen), window_(window) {}

    // Looks for canvases below object, which is not under one.
    void Search(platform::SceneObject& object) {
        if (!object.live()) return;
        if (auto* canvas = object.Get<platform::Canvas>()) return LayOutCanvas(object, *canvas);
        for (const auto& child : object.children()) Search(*child);
    }

private:
    void LayOutCanvas(platform::SceneObject& object, platform::Canvas& canvas) {
        // Filled in place after the canvas's own widgets: a nested canvas adds to the list.
        const std::size_t index = screen_.canvases.size();
        screen_.canvases.push_back({&canvas, {}});
        // Collected apart from screen_.canvases, because a nested canvas may make that vector
        // reallocate and leave a reference into it dangling. The index stays right.
        std::vector<LaidWidget> widgets;
        Walk(object, CanvasFrame(canvas.referenceResolution, window_), 1, widgets, true);
        screen_.canvases[index].widgets = std::move(widgets);
    }

    void Walk(platform::SceneObject& object, const LayoutFrame& parent, float alpha,
              std::vector<LaidWidget>& out, bool canvas_root) {
        if (!object.live()) return;
        // The root is exempt, or its own canvas would be found again and the walk would never end.
        // A nested canvas starts afresh from the window with alpha 1, so the outer groups' fades
        // do not reach it.
        if (!canvas_root)
            if (auto* canvas = object.Get<platform::Canvas>()) return LayOutCanvas(object, *canvas);
        LayoutFrame frame = parent;
        if (const auto* layout = object.Get<platform::RectLayout>())
            frame = PlaceWidget(parent, PlacementOf(object, *layout));
        // Both alpha and frame are local to this call, so siblings are unaffected. Groups of 0.5
        // inside 0.5 give 0.25.
        if (const auto* group = object.Get<platform::CanvasGroup>(); group && group->enabled())
            alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        if (Drawn(object)) out.push_back({&object, frame.rect, alpha, frame.scale});
        for (const auto& child : object.children()) Walk(*child, frame, alpha, out, false);
    }

    ScreenLayout& screen_;
    glm::ivec2 window_;
};

}  // namespace

ScreenLayout LayOutScreen(platform::Engine& engine, glm::ivec2 window_size) {
    ScreenLayout screen;
    Walker walker(screen, window_size);
    for (platform::SceneObject* root : engine.Roots()) walker.Search(*root);
    std::stable_sort(
        screen.canvases.begin(), screen.canvases.end(),
        [](const LaidCanvas& a, const LaidCanvas& b) { return a.canvas->sortOrder < b.canvas->sortOrder; });
    screen.canvasesBelowAds = screen.canvases.size();
    if (!screen.canvases.empty()) {
        const std::size_t top = screen.canvases.size() - 1;
        const platform::Canvas& canvas = *screen.canvases[top].canvas;
        // A tie for the top order does not count as on top. Orders 0, 5 and 100 with the tagged
        // canvas last put the ads after two canvases; with 0, 100 and 100 they come after all
        // three.
        const bool above_all = top == 0 || canvas.sortOrder > screen.canvases[top - 1].canvas->sortOrder;
        if (canvas.object().CompareTag(kFaderTag) && above_all) screen.canvasesBelowAds = top;
    }
    return screen;
}

}  // namespace overlay
