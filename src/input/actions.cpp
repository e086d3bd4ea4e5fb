#include "input/actions.h"

namespace input {

namespace {

std::array<ActionInfo, kActionCount> MakeActions() {
    using A = Action;
    return {{
        {A::Throttle, "throttle", {SDL_SCANCODE_UP, SDL_SCANCODE_W}, {}, {}},
        {A::Brake, "brake", {SDL_SCANCODE_DOWN, SDL_SCANCODE_S}, {}, {}},
        {A::SteerLeft,
         "steer_left",
         {SDL_SCANCODE_LEFT, SDL_SCANCODE_A},
         {SDL_CONTROLLER_BUTTON_DPAD_LEFT},
         {}},
        {A::SteerRight,
         "steer_right",
         {SDL_SCANCODE_RIGHT, SDL_SCANCODE_D},
         {SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
         {}},
        {A::Handbrake, "handbrake", {SDL_SCANCODE_SPACE}, {SDL_CONTROLLER_BUTTON_X}, {}},
        {A::Engine, "engine", {SDL_SCANCODE_E}, {SDL_CONTROLLER_BUTTON_Y}, {{"Vehicle", "ToggleEngine"}}},
        {A::Door, "door", {SDL_SCANCODE_F}, {SDL_CONTROLLER_BUTTON_A}, {{"GameManager", "OpenDoor"}}},
        {A::LeftIndicator,
         "left_indicator",
         {SDL_SCANCODE_Q},
         {SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
         {{"RewardChker", "OnLeftIndicatorPressed"}}},
        {A::RightIndicator,
         "right_indicator",
         {SDL_SCANCODE_R},
         {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
         {{"RewardChker", "OnRightIndicatorPressed"}}},
        // Esc both pauses and, on the pause panel (drawn over the pause button), resumes.
        {A::Pause,
         "pause",
         {SDL_SCANCODE_ESCAPE},
         {SDL_CONTROLLER_BUTTON_START},
         {{"GameManager", "OnResume"}, {"GameManager", "OnPause"}}},
        // The way on from the panel in front.
        {A::Confirm,
         "confirm",
         {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER},
         {SDL_CONTROLLER_BUTTON_A},
         {{"RewardedManager", "HideMessage"},
          {"GameManager", "CloseInstruction"},
          {"ScriptCutscen", "Skip"},
          {"GameManager", "Next"},
          {"GameManager", "OnResume"}}},
        {A::Replay, "replay", {SDL_SCANCODE_T}, {SDL_CONTROLLER_BUTTON_BACK}, {{"GameManager", "Replay"}}},
        {A::Home, "home", {SDL_SCANCODE_H}, {}, {{"GameManager", "Home"}}},
        {A::Refuel, "refuel", {SDL_SCANCODE_G}, {}, {{"FuelFilling", "Fill"}}},
        {A::GiveUp, "give_up", {SDL_SCANCODE_X}, {SDL_CONTROLLER_BUTTON_B}, {{"FuelFilling", "Close"}}},
        {A::Reward, "reward", {SDL_SCANCODE_V}, {}, {{"RewardedManager", "ShowRewarded"}}},
    }};
}

}  // namespace

const std::array<ActionInfo, kActionCount>& Actions() {
    static const std::array<ActionInfo, kActionCount> actions = MakeActions();
    return actions;
}

const ActionInfo& InfoOf(Action action) {
    return Actions()[static_cast<int>(action)];
}

std::optional<Action> ActionNamed(std::string_view name) {
    for (const ActionInfo& info : Actions())
        if (info.name == name) return info.action;
    return std::nullopt;
}

bool IsDriving(Action action) {
    return InfoOf(action).calls.empty();
}

}  // namespace input
