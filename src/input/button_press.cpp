#include "input/button_press.h"

#include <climits>

#include "engine/engine.h"
#include "services/ad_service.h"
#include "ui/touch_area.h"
#include "ui/widgets.h"

namespace input {

namespace {

bool CallsAny(const platform::Button& button, std::span<const ButtonCall> calls) {
    for (const platform::ClickBinding& binding : button.onClick)
        for (const ButtonCall& call : calls)
            if (binding.component == call.component && binding.operation == call.operation) return true;
    return false;
}

// Every button under object that wanted accepts, in drawing order.
template <typename F>
void ForEachButton(const platform::SceneObject& object, const F& fn) {
    for (const auto& component : object.components())
        if (auto* button = dynamic_cast<platform::Button*>(component.get())) fn(*button);
    for (const auto& child : object.children()) ForEachButton(*child, fn);
}

template <typename F>
void ForEachButton(platform::Engine& engine, const F& fn) {
    for (platform::SceneObject* root : engine.Roots()) ForEachButton(*root, fn);
}

// Whether the canvas groups over it, up to its canvas, fade it out altogether (a panel waiting
// unseen is not there for the player), as the screen's layout multiplies them.
bool FadedOut(const platform::SceneObject& object) {
    for (const platform::SceneObject* o = &object; o; o = o->parent()) {
        const auto* group = o->Get<platform::CanvasGroup>();
        if (group && group->enabled() && group->alpha <= 0) return true;
        if (o->Get<platform::Canvas>()) return false;
    }
    return false;
}

bool FullScreenAdUp(platform::Engine& engine) {
    const auto* ads = engine.service<platform::AdService>();
    return ads && ads->fullScreen();
}

int SortOrderOf(const platform::Button& button) {
    const auto* canvas = button.object().GetInParents<platform::Canvas>();
    return canvas ? canvas->sortOrder : 0;
}

}  // namespace

platform::Button* FrontButtonCalling(platform::Engine& engine, std::span<const ButtonCall> calls) {
    // A full-screen ad shields every button, as it does from the pointer.
    if (FullScreenAdUp(engine)) return nullptr;
    platform::Button* front = nullptr;
    int front_order = INT_MIN;
    ForEachButton(engine, [&](platform::Button& button) {
        if (!button.liveAndEnabled() || !button.interactable || !CallsAny(button, calls)) return;
        if (FadedOut(button.object())) return;
        // Drawn later on the same canvas is drawn over.
        if (const int order = SortOrderOf(button); order >= front_order) {
            front = &button;
            front_order = order;
        }
    });
    return front;
}

bool AnyButtonCalls(platform::Engine& engine, const ButtonCall& call) {
    bool found = false;
    ForEachButton(engine, [&](const platform::Button& button) {
        found = found || CallsAny(button, {&call, 1});
    });
    return found;
}

bool PressButtonCalling(platform::Engine& engine, std::span<const ButtonCall> calls) {
    platform::Button* button = FrontButtonCalling(engine, calls);
    return button && PressButton(engine, *button);
}

bool PressButton(platform::Engine& engine, platform::Button& button) {
    std::string refused = "not pressed";
    engine.Guard(&button, "press", [&] { refused = button.Press(); });
    return refused.empty();
}

namespace {

// Calls one of the pointer operations of the touch area on the button's object, if it has one.
void TellArea(platform::Engine& engine, platform::Button& button, std::string (platform::TouchArea::*touch)(),
              const char* what) {
    platform::SceneObject* object = button.objectOrNull();
    platform::TouchArea* area = object ? object->Get<platform::TouchArea>() : nullptr;
    if (area) engine.Guard(area, what, [&] { (area->*touch)(); });
}

}  // namespace

void PressDownAreaOf(platform::Engine& engine, platform::Button& button) {
    TellArea(engine, button, &platform::TouchArea::PressDown, "press down");
}

void ReleaseAreaOf(platform::Engine& engine, platform::Button& button) {
    TellArea(engine, button, &platform::TouchArea::Release, "release");
}

}  // namespace input
