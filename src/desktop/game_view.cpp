/*
 * Builds a picture in two passes: the collector fills the reused draw list, which the renderer
 * draws first, then the overlay and touch regions go on top between BeginWidgets and EndWidgets.
 */
#include "desktop/game_view.h"

#include "engine/engine.h"
#include "input/touch_layout_draw.h"
#include "services/ad_service.h"

namespace desktop {

GameView::GameView(Window& window, const std::filesystem::path& assets, platform::Log& log)
    : window_(window), renderer_(assets / "pictures") {
    // A failed load is only logged; the view is still built.
    if (const platform::Status loaded = painter_.Load(assets); !loaded)
        log.Write("overlay: " + loaded.error());
}

void GameView::Draw(platform::Engine& engine, PlayerSession& player, bool with_overlay) {
    const glm::ivec2 size = window_.drawableSize();
    collector_.Collect(engine, list_);
    renderer_.Draw(list_, size.x, size.y, engine.log());
    if (!with_overlay) return;
    window_.BeginWidgets();
    painter_.Draw(engine, size, player.pointer().position, player.pointer().down);
    // A full-screen ad covers the driving screen, its touch regions too.
    const auto* ads = engine.service<platform::AdService>();
    // With no ad service there is no ad to hide the regions.
    if (!ads || !ads->fullScreen()) input::DrawTouchLayout(player.input(), engine, size);
    window_.EndWidgets();
}

}  // namespace desktop
