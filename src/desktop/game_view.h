#pragma once
// One picture of the game in the window: the 3D view of the live scene from its live camera, then
// the on-screen widgets over it. Drawn into the back buffer; the caller shows it (Window::Swap).

#include <filesystem>

#include "desktop/player_session.h"
#include "desktop/window.h"
#include "overlay/overlay_painter.h"
#include "render/draw_list.h"
#include "render/gl_renderer.h"
#include "render/scene_collector.h"

namespace platform {
class Engine;
}

namespace desktop {

class GameView {
public:
    // Needs the window's GL context; pictures are read from assets/pictures, problems logged to log.
    GameView(Window& window, const std::filesystem::path& assets, platform::Log& log);

    // The player's pointer gives the buttons their hover and pressed looks, and the touch regions
    // are drawn over the driving screen; with_overlay false leaves the 3D view alone.
    void Draw(platform::Engine& engine, PlayerSession& player, bool with_overlay = true);
    // A new run starts: nothing gathered from the last one carries over.
    void NewRun() { collector_.Reset(); }

private:
    Window& window_;
    render::SceneCollector collector_;
    render::DrawList list_;
    render::GlRenderer renderer_;
    overlay::OverlayPainter painter_;
};

}  // namespace desktop
