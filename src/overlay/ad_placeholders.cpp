#include "overlay/ad_placeholders.h"

namespace overlay {

namespace {

constexpr glm::vec2 kCloseSize{64, 64};
constexpr glm::vec2 kCloseMargin{24, 24};

}  // namespace

WindowRect AdViewRect(const platform::MediationManager::AdView& view, glm::ivec2 window_size) {
    const LayoutFrame screen = CanvasFrame(kAdReference, window_size);
    // The anchor is the view's own edge or centre: a banner at the bottom sits on the bottom edge.
    const glm::vec2 size(view.pixels());
    const glm::vec2 anchor = view.anchor();
    const glm::vec2 centre = (anchor - 0.5f) * (-size);
    return PlaceWidget(screen, {anchor, centre, size}).rect;
}

WindowRect CloseButtonRect(glm::ivec2 window_size) {
    const LayoutFrame screen = CanvasFrame(kAdReference, window_size);
    const glm::vec2 centre = -(kCloseMargin + kCloseSize * 0.5f);
    return PlaceWidget(screen, {{1, 1}, centre, kCloseSize}).rect;
}

bool CloseButtonShown(const platform::FullScreenAd& ad, const platform::Engine& engine) {
    return ad.kind == platform::FullScreenAd::Kind::Interstitial &&
           ad.ends.Elapsed(engine) + platform::Engine::kTimeSlack >= kCloseAfterSeconds;
}

}  // namespace overlay
