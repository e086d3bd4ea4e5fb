#include "input/button_press.h"

#include "engine/engine.h"
#include "ui/widgets.h"

namespace input {

namespace {

bool Calls(const platform::Button& button, const ButtonCall& call) {
    for (const platform::ClickBinding& binding : button.onClick)
        if (binding.component == call.component && binding.operation == call.operation) return true;
    return false;
}

// The first button under object, in scene order, that wanted accepts.
template <typename F>
platform::Button* FindButton(const platform::SceneObject& object, const F& wanted) {
    for (const auto& component : object.components())
        if (auto* button = dynamic_cast<platform::Button*>(component.get()); button && wanted(*button))
            return button;
    for (const auto& child : object.children())
        if (platform::Button* found = FindButton(*child, wanted)) return found;
    return nullptr;
}

template <typename F>
platform::Button* FindButton(platform::Engine& engine, const F& wanted) {
    for (platform::SceneObject* root : engine.Roots())
        if (platform::Button* found = FindButton(*root, wanted)) return found;
    return nullptr;
}

}  // namespace

platform::Button* ClickableButtonCalling(platform::Engine& engine, const ButtonCall& call) {
    return FindButton(engine, [&](const platform::Button& button) {
        return button.liveAndEnabled() && button.interactable && Calls(button, call);
    });
}

bool AnyButtonCalls(platform::Engine& engine, const ButtonCall& call) {
    return FindButton(engine, [&](const platform::Button& button) { return Calls(button, call); }) != nullptr;
}

bool PressButtonCalling(platform::Engine& engine, std::span<const ButtonCall> calls) {
    for (const ButtonCall& call : calls)
        if (platform::Button* button = ClickableButtonCalling(engine, call))
            return PressButton(engine, *button);
    return false;
}

bool PressButton(platform::Engine& engine, platform::Button& button) {
    std::string refused = "not pressed";
    engine.Guard(&button, "press", [&] { refused = button.Press(); });
    return refused.empty();
}

}  // namespace input
