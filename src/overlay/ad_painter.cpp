#include "overlay/ad_painter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "overlay/ad_placeholders.h"
#include "services/ad_service.h"

namespace overlay {

namespace {

constexpr platform::Color kCard{0.93f, 0.94f, 0.96f, 1};
constexpr platform::Color kEdge{0.55f, 0.58f, 0.65f, 1};
constexpr platform::Color kInk{0.25f, 0.28f, 0.35f, 1};
constexpr platform::Color kWhite{1, 1, 1, 1};
constexpr platform::Color kSoft{0.75f, 0.8f, 0.9f, 1};
constexpr platform::Color kScreenTop{0.1f, 0.13f, 0.22f, 1};
constexpr platform::Color kScreenBottom{0.03f, 0.04f, 0.08f, 1};
constexpr platform::Color kProgress{0.6f, 0.4f, 1, 1};

// Cuts a full-width horizontal slice out of r, with from and to as fractions of its height
// measured from the top. On a screen 720 high, 0.3 to 0.42 gives y from 216 to 302.4.
WindowRect Band(const WindowRect& r, float from, float to) {
    return {{r.min.x, r.min.y + r.size().y * from}, {r.max.x, r.min.y + r.size().y * to}};
}

// A banner view: a light card with a dashed-looking edge and the words saying what it stands for.
void DrawView(PaintKit& kit, const platform::MediationManager::AdView& view, glm::ivec2 window) {
    const WindowRect r = AdViewRect(view, window);
    const float round = std::min(r.size().x, r.size().y) * 0.12f;
    kit.list.AddRectFilled(Im(r.min), Im(r.max), Packed(kCard), round);
    kit.list.AddRect(Im(r.min), Im(r.max), Packed(kEdge), round, 0, 2);
    const glm::ivec2 px = view.pixels();
    const std::string size = std::to_string(px.x) + "\xC3\x97" + std::to_string(px.y);
    const bool banner = view.size() == platform::AdSize::Banner;
    // Text height follows the view's height, and a banner is so low that its two lines need a far
    // larger share of it. A banner 50 high gets a first line of 17 and a second of about 10.5.
    const float line = r.size().y * (banner ? 0.34f : 0.1f);
    DrawText(kit, "AD PLACEHOLDER", Band(r, banner ? 0.05f : 0.3f, banner ? 0.55f : 0.5f), line,
             Packed(kInk));
    DrawText(kit, (banner ? "banner " : "medium rectangle ") + size,
             Band(r, banner ? 0.55f : 0.5f, banner ? 0.95f : 0.65f), line * 0.62f, Packed(kEdge));
}

void DrawFullScreen(PaintKit& kit, const platform::FullScreenAd& ad, glm::ivec2 window, glm::vec2 pointer) {
    const WindowRect screen{{0, 0}, glm::vec2(window)};
    // Lengths below are in units of the ad reference size; multiplying by s keeps their
    // proportions in a window of another size.
    const float s = CanvasFrame(kAdReference, window).scale;
    kit.list.AddRectFilledMultiColor(Im(screen.min), Im(screen.max), Packed(kScreenTop), Packed(kScreenTop),
                                     Packed(kScreenBottom), Packed(kScreenBottom));
    const bool video = ad.kind == platform::FullScreenAd::Kind::Rewarded;
    DrawText(kit, video ? "REWARDED VIDEO" : "INTERSTITIAL AD", Band(screen, 0.3f, 0.42f), 64 * s,
             Packed(kWhite));
    DrawText(kit, "placeholder \xC2\xB7 no real advertisement is shown", Band(screen, 0.42f, 0.5f), 26 * s,
             Packed(kSoft));
    // Rounded up, so 2.3 s left reads as 3 and the count reaches 0 only when the time is used up.
    const int left = static_cast<int>(std::ceil(ad.ends.Remaining(kit.engine)));
    if (video) {
        const glm::vec2 c = screen.centre() + glm::vec2(0, 90 * s);
        kit.list.AddCircleFilled(Im(c), 46 * s, Packed(kProgress, 0.9f));
        kit.list.AddTriangleFilled(Im(c + glm::vec2(-14, -22) * s), Im(c + glm::vec2(24, 0) * s),
                                   Im(c + glm::vec2(-14, 22) * s), Packed(kWhite));
        // The full length is rebuilt from the elapsed and remaining parts: 12 s gone and 18 s left
        // give 30 s and a bar 0.4 full. A length of zero counts as done, which avoids dividing by
        // it.
        const double total = ad.ends.Elapsed(kit.engine) + ad.ends.Remaining(kit.engine);
        const float done = total > 0 ? static_cast<float>(ad.ends.Elapsed(kit.engine) / total) : 1;
        const WindowRect bar{{screen.size().x * 0.25f, c.y + 80 * s},
                             {screen.size().x * 0.75f, c.y + 92 * s}};
        kit.list.AddRectFilled(Im(bar.min), Im(bar.max), IM_COL32(255, 255, 255, 50), 6 * s);
        kit.list.AddRectFilled(Im(bar.min),
                               ImVec2(bar.min.x + bar.size().x * std::min(done, 1.0f), bar.max.y),
                               Packed(kProgress), 6 * s);
        const WindowRect words{{0, bar.max.y + 8 * s}, {screen.max.x, bar.max.y + 48 * s}};
        DrawText(kit, "Reward in " + std::to_string(left) + " s", words, 28 * s, Packed(kWhite));
        // A rewarded video ends here, so the close button and its countdown below belong to
        // interstitials alone.
        return;
    }
    // The player can always read when the game comes back, with or without the close button.
    DrawText(kit, "goes away by itself in " + std::to_string(std::max(left, 1)) + " s",
             Band(screen, 0.5f, 0.56f), 22 * s, Packed(kSoft, 0.8f));
    // Uses the same test that decides when the button exists, so the countdown gives way to the
    // button with no gap or overlap.
    if (!CloseButtonShown(ad, kit.engine)) {
        const WindowRect corner = CloseButtonRect(window);
        // Stretched 160 units to the left of the button's place; right alignment then keeps the
        // words against the edge where the button will appear.
        const WindowRect words{{corner.min.x - 160 * s, corner.min.y}, {corner.max.x, corner.max.y}};
        // Half a second in, 1.5 s remain and the text says 2.
        const int until = static_cast<int>(std::ceil(kCloseAfterSeconds - ad.ends.Elapsed(kit.engine)));
        DrawText(kit, "Close in " + std::to_string(std::max(until, 1)), words, 24 * s, Packed(kSoft),
                 Align::Right);
        return;
    }
    // The hover test takes the very rectangle the picture is drawn in; away from the pointer the
    // picture is slightly dimmed.
    const WindowRect close = CloseButtonRect(window);
    const bool hover = close.Contains(pointer);
    DrawPicture(kit, "close", close, Packed(hover ? kWhite : Scaled(kWhite, 0.88f)));
}

}  // namespace

void DrawAdPlaceholders(PaintKit& kit, glm::ivec2 window_size, glm::vec2 pointer) {
    auto* ads = kit.engine.service<platform::AdService>();
    if (!ads) return;
    for (platform::AdSize size : {platform::AdSize::Banner, platform::AdSize::MediumRectangle})
        if (const auto* view = ads->ViewFor(size); view && view->active()) DrawView(kit, *view, window_size);
    if (const platform::FullScreenAd* ad = ads->fullScreen()) DrawFullScreen(kit, *ad, window_size, pointer);
}

}  // namespace overlay
