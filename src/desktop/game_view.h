#pragma once
// One picture of the game in the window: the 3D view of the live scene from its live camera, then
// the on-screen widgets over it. Drawn into the back buffer; the caller shows it (Window::Swap).

#include <filesystem>

#include "desktop/window.h"
#include "render/draw_list.h"
#include "render/gl_renderer.h"
#include "render/scene_collector.h"

namespace platform {
class Engine;
}

namespace desktop {

class GameView {
public:
    // Needs the window's GL context; pictures are read from assets/pictures.
    GameView(Window& window, const std::filesystem::path& assets);

    void Draw(platform::Engine& engine);
    // A new run starts: nothing gathered from the last one carries over.
    void NewRun() { collector_.Reset(); }

private:
    Window& window_;
    render::SceneCollector collector_;
    render::DrawList list_;
    render::GlRenderer renderer_;
};

}  // namespace desktop
