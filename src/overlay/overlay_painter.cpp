#include "overlay/overlay_painter.h"

#include <imgui.h>

#include "overlay/ad_painter.h"
#include "overlay/ad_placeholders.h"
#include "overlay/driving_display_extras.h"
#include "overlay/minimap_extras.h"
#include "overlay/paint_kit.h"
#include "overlay/pointer.h"
#include "overlay/screen_layout.h"
#include "ui/widgets.h"

namespace overlay {

namespace {

enum class Look { Plain, Normal, Hover, Pressed, Disabled };

constexpr float kHoverLight = 1.12f;
constexpr float kPressedDark = 0.78f;
constexpr float kPressedShrink = 0.04f;
constexpr float kDisabledAlpha = 0.6f;
// The texture property whose offset moves what a material shows.
constexpr const char* kMainTexture = "_MainTex";
constexpr float kStreakShare = 0.5f;
// The buttons' pictures keep a margin round them, a share of their height, for their edge and
// shadow: a shine stays inside it, on the button itself.
constexpr float kPictureMargin = 0.08f;

// How a widget is drawn for being (or being the label of) a button under the pointer or not.
Look LookOf(const platform::SceneObject& object, const platform::Button* hovered, bool pointer_down) {
    const platform::Button* button = object.Get<platform::Button>();
    if (!button && object.parent() && !object.Get<platform::Image>())
        button = object.parent()->Get<platform::Button>();
    if (!button) return Look::Plain;
    if (!button->enabled() || !button->interactable) return Look::Disabled;
    if (button != hovered) return Look::Normal;
    return pointer_down ? Look::Pressed : Look::Hover;
}

platform::Color Greyed(platform::Color c) {
    const float grey = (c.r + c.g + c.b) / 3;
    c.r = c.g = c.b = grey * 0.75f;
    c.a *= kDisabledAlpha;
    return c;
}

WindowRect Shrunk(const WindowRect& r, float share) {
    const glm::vec2 by = r.size() * share * 0.5f;
    return {r.min + by, r.max - by};
}

// A material's picture slides with its texture offset (a button's shine sweeping across): a
// streak kStreakShare of the widget's width, moved from the middle by the offset, a share of the
// widget's size the other way (the offset says where the picture is read from), and clipped to the
// widget within its picture's margin. So a sweep's streak comes in at one edge and goes out at the
// other, and at its ends (offsets of +-0.7) it is wholly off the widget.
void DrawSliding(PaintKit& kit, const platform::Material& material, const std::string& picture,
                 const WindowRect& rect, ImU32 tint) {
    const glm::vec2 offset = material.TextureOffset(kMainTexture);
    // Texture rows count upwards, the window's downwards.
    const glm::vec2 centre = rect.centre() + glm::vec2(-offset.x, offset.y) * rect.size();
    const glm::vec2 half = glm::vec2(rect.size().x * kStreakShare, rect.size().y) * 0.5f;
    const glm::vec2 margin(rect.size().y * kPictureMargin);
    kit.list.PushClipRect(Im(rect.min + margin), Im(rect.max - margin), true);
    DrawPicture(kit, picture, {centre - half, centre + half}, tint);
    kit.list.PopClipRect();
}

void DrawImage(PaintKit& kit, const platform::Image& image, const LaidWidget& widget, Look look) {
    platform::Color tint = image.color;
    WindowRect rect = widget.rect;
    if (look == Look::Hover) tint = Scaled(tint, kHoverLight);
    if (look == Look::Pressed) {
        tint = Scaled(tint, kPressedDark);
        rect = Shrunk(rect, kPressedShrink);
    }
    if (look == Look::Disabled) tint = Greyed(tint);
    const float fill = image.fillAmount();
    if (fill <= 0) return;
    glm::vec2 uv_min{0, 0}, uv_max{1, 1};
    if (image.fillDirection == "vertical") {
        rect.min.y = rect.max.y - rect.size().y * fill;
        uv_min.y = 1 - fill;
    } else {
        rect.max.x = rect.min.x + rect.size().x * fill;
        uv_max.x = fill;
    }
    if (const auto* material = widget.object->Get<platform::Material>(); material && material->enabled())
        DrawSliding(kit, *material, material->texture.empty() ? image.picture : material->texture, rect,
                    Packed(tint, widget.alpha));
    else
        DrawPicture(kit, image.picture, rect, Packed(tint, widget.alpha), uv_min, uv_max);
    // An invisible picture (a touch area) stays invisible under the pointer too.
    if (look == Look::Hover && image.color.a > 0) {
        const float round = std::min(rect.size().x, rect.size().y) * 0.3f;
        kit.list.AddRect(Im(rect.min), Im(rect.max), IM_COL32(255, 255, 255, 110 * widget.alpha), round, 0,
                         2 * widget.scale);
    }
}

void DrawWidget(PaintKit& kit, const LaidWidget& widget, Look look) {
    const platform::SceneObject& object = *widget.object;
    if (const auto* image = object.Get<platform::Image>(); image && image->enabled())
        DrawImage(kit, *image, widget, look);
    if (const auto* text = object.Get<platform::Text>(); text && text->enabled()) {
        platform::Color colour = look == Look::Disabled ? Greyed(text->color) : text->color;
        WindowRect rect = look == Look::Pressed ? Shrunk(widget.rect, kPressedShrink) : widget.rect;
        DrawText(kit, text->text, rect, static_cast<float>(text->fontSize) * widget.scale,
                 Packed(colour, widget.alpha), AlignNamed(text->alignment));
    }
}

}  // namespace

OverlayPainter::OverlayPainter() {
    extras_.push_back(std::make_unique<MinimapExtras>());
    extras_.push_back(std::make_unique<DrivingDisplayExtras>());
}

OverlayPainter::~OverlayPainter() = default;

platform::Status OverlayPainter::Load(const std::filesystem::path& assets) {
    const platform::Status pictures = pictures_.Load(assets / "pictures");
    const platform::Status fonts = fonts_.Load();
    return pictures.ok() ? fonts : pictures;
}

void OverlayPainter::Draw(platform::Engine& engine, glm::ivec2 window_size, glm::vec2 pointer,
                          bool pointer_down) {
    PaintKit kit{*ImGui::GetBackgroundDrawList(), fonts_, pictures_, engine};
    const ScreenLayout screen = LayOutScreen(engine, window_size);
    const auto* ads = engine.service<platform::AdService>();
    const bool covered = ads && ads->fullScreen();
    const platform::Button* hovered = covered ? nullptr : ButtonUnder(screen, pointer);
    for (const auto& extra : extras_) extra->Prepare(engine);

    for (std::size_t i = 0; i <= screen.canvases.size(); ++i) {
        if (i == screen.canvasesBelowAds) DrawAdPlaceholders(kit, window_size, pointer);
        if (i == screen.canvases.size()) break;
        for (const LaidWidget& widget : screen.canvases[i].widgets) {
            for (const auto& extra : extras_) extra->Before(kit, widget);
            DrawWidget(kit, widget, LookOf(*widget.object, hovered, pointer_down));
            for (const auto& extra : extras_) extra->After(kit, widget);
        }
    }
}

}  // namespace overlay
