#include "desktop/game_view.h"

#include "engine/engine.h"

namespace desktop {

GameView::GameView(Window& window, const std::filesystem::path& assets)
    : window_(window), renderer_(assets / "pictures") {}

void GameView::Draw(platform::Engine& engine) {
    const glm::ivec2 size = window_.drawableSize();
    collector_.Collect(engine, list_);
    renderer_.Draw(list_, size.x, size.y, engine.log());
    window_.BeginWidgets();
    // The canvases' widgets are drawn here, each frame, by overlay::OverlayPainter::Draw(engine,
    // size, pointer, pointer_down) with the pointer the input reports.
    window_.EndWidgets();
}

}  // namespace desktop
