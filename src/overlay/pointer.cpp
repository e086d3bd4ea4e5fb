#include "overlay/pointer.h"

#include "overlay/ad_placeholders.h"

namespace overlay {

namespace {

// Whether the widget stops the pointer: it shows a picture or is a button, and its canvas groups
// have not faded it out altogether (a hidden panel is not there for the player).
bool Catches(const LaidWidget& widget) {
    if (widget.alpha <= 0) return false;
    if (const auto* button = widget.object->Get<platform::Button>(); button && button->enabled()) return true;
    const auto* image = widget.object->Get<platform::Image>();
    return image && image->enabled() && image->color.a > 0;
}

// The button a widget belongs to: its own, or that of the nearest object above it that has one, so
// a button's label, picture or shine takes the click for it.
platform::Button* OwningButton(platform::SceneObject* object) {
    for (; object; object = object->parent())
        if (auto* button = object->Get<platform::Button>(); button && button->enabled()) return button;
    return nullptr;
}

const platform::FullScreenAd* FullScreenAdOf(platform::Engine& engine) {
    const auto* ads = engine.service<platform::AdService>();
    return ads ? ads->fullScreen() : nullptr;
}

}  // namespace

platform::Button* ButtonAt(platform::Engine& engine, glm::vec2 pointer, glm::ivec2 window_size) {
    if (FullScreenAdOf(engine)) return nullptr;
    return ButtonUnder(LayOutScreen(engine, window_size), pointer);
}

platform::Button* ButtonUnder(const ScreenLayout& screen, glm::vec2 pointer) {
    for (auto canvas = screen.canvases.rbegin(); canvas != screen.canvases.rend(); ++canvas)
        for (auto widget = canvas->widgets.rbegin(); widget != canvas->widgets.rend(); ++widget) {
            if (!widget->rect.Contains(pointer) || !Catches(*widget)) continue;
            auto* button = OwningButton(widget->object);
            const bool pressable = button && button->interactable;
            return pressable ? button : nullptr;
        }
    return nullptr;
}

std::string PressButton(platform::Engine& engine, platform::Button& button) {
    std::string refused;
    engine.Guard(&button, "press", [&] { refused = button.Press(); });
    return refused;
}

bool CloseShownInterstitial(platform::Engine& engine) {
    const platform::FullScreenAd* ad = FullScreenAdOf(engine);
    return ad && CloseButtonShown(*ad, engine) && engine.service<platform::AdService>()->CloseInterstitial();
}

bool PressAt(platform::Engine& engine, glm::vec2 pointer, glm::ivec2 window_size) {
    if (FullScreenAdOf(engine))
        return CloseButtonRect(window_size).Contains(pointer) && CloseShownInterstitial(engine);
    platform::Button* button = ButtonAt(engine, pointer, window_size);
    return button && PressButton(engine, *button).empty();
}

}  // namespace overlay
