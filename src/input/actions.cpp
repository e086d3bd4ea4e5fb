/*
 * Builds the fixed table of what the player can do, with the default keys and controller buttons
 * of each action and the on-screen button operations it stands for. The table is made on first use
 * and shared read-only from then on. It is reached by action through a direct index, or by name
 * through a search. The direct index works because the rows stand in the order of the Action enum,
 * so the two must change together.
 */
#include "input/actions.h"

namespace input {

namespace {

// An action may have no controller button, as Home does, or share one with another: controller A
// is on both Door and Confirm. Code that walks the actions in table order tries Door first.
std::array<ActionInfo, kActionCount> MakeActions() {
    using A = Action;
    constexpr ActionKind kDriving = ActionKind::Driving, kButton = ActionKind::Button,
                         kWindow = ActionKind::Window;
    // The order inside a row's list of calls gives no priority: the button drawn in front wins,
    // whichever call it makes. The Engine row must keep at least one call, because the input code
    // reads its first one.
    return {{
        {A::Throttle, kDriving, "throttle", {SDL_SCANCODE_UP, SDL_SCANCODE_W}, {}, {}},
        {A::Brake, kDriving, "brake", {SDL_SCANCODE_DOWN, SDL_SCANCODE_S}, {}, {}},
        {A::SteerLeft,
         kDriving,
         "steer_left",
         {SDL_SCANCODE_LEFT, SDL_SCANCODE_A},
         {SDL_CONTROLLER_BUTTON_DPAD_LEFT},
         {}},
        {A::SteerRight,
         kDriving,
         "steer_right",
         {SDL_SCANCODE_RIGHT, SDL_SCANCODE_D},
         {SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
         {}},
        {A::Handbrake, kDriving, "handbrake", {SDL_SCANCODE_SPACE}, {SDL_CONTROLLER_BUTTON_X}, {}},
        {A::Engine,
         kButton,
         "engine",
         {SDL_SCANCODE_E},
         {SDL_CONTROLLER_BUTTON_Y},
         {{"Vehicle", "ToggleEngine"}}},
        {A::Door,
         kButton,
         "door",
         {SDL_SCANCODE_F},
         {SDL_CONTROLLER_BUTTON_A},
         {{"GameManager", "OpenDoor"}}},
        {A::LeftIndicator,
         kButton,
         "left_indicator",
         {SDL_SCANCODE_Q},
         {SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
         {{"RewardChker", "OnLeftIndicatorPressed"}}},
        {A::RightIndicator,
         kButton,
         "right_indicator",
         {SDL_SCANCODE_R},
         {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
         {{"RewardChker", "OnRightIndicatorPressed"}}},
        // Esc both pauses and, on the pause panel (drawn over the pause button), resumes.
        {A::Pause,
         kButton,
         "pause",
         {SDL_SCANCODE_ESCAPE},
         {SDL_CONTROLLER_BUTTON_START},
         {{"GameManager", "OnResume"}, {"GameManager", "OnPause"}}},
        // The way on from the panel in front.
        {A::Confirm,
         kButton,
         "confirm",
         {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER},
         {SDL_CONTROLLER_BUTTON_A},
         {{"RewardedManager", "HideMessage"},
          {"GameManager", "CloseInstruction"},
          {"ScriptCutscen", "Skip"},
          {"TimelinePlayer", "Play"},  // the start screen a skip brings back
          {"GameManager", "Next"},
          {"GameManager", "OnResume"}}},
        {A::Replay,
         kButton,
         "replay",
         {SDL_SCANCODE_T},
         {SDL_CONTROLLER_BUTTON_BACK},
         {{"GameManager", "Replay"}}},
        {A::Home, kButton, "home", {SDL_SCANCODE_H}, {}, {{"GameManager", "Home"}}},
        {A::Refuel, kButton, "refuel", {SDL_SCANCODE_G}, {}, {{"FuelFilling", "Fill"}}},
        {A::GiveUp,
         kButton,
         "give_up",
         {SDL_SCANCODE_X},
         {SDL_CONTROLLER_BUTTON_B},
         {{"FuelFilling", "Close"}}},
        {A::Reward, kButton, "reward", {SDL_SCANCODE_V}, {}, {{"RewardedManager", "ShowRewarded"}}},
        {A::Fullscreen, kWindow, "fullscreen", {SDL_SCANCODE_F11}, {}, {}},
        {A::Mute, kWindow, "mute", {SDL_SCANCODE_M}, {}, {}},
    }};
}

}  // namespace

const std::array<ActionInfo, kActionCount>& Actions() {
    // Built once, on the first call, so references and string views into the table stay valid
    // while the program runs.
    static const std::array<ActionInfo, kActionCount> actions = MakeActions();
    return actions;
}

const ActionInfo& InfoOf(Action action) {
    // No bounds check: the action must be one of the enum's values, since its number is the row's
    // index.
    return Actions()[static_cast<int>(action)];
}

// Names match exactly, case included; an unknown or empty name gives nullopt, which the caller has
// to handle.
std::optional<Action> ActionNamed(std::string_view name) {
    for (const ActionInfo& info : Actions())
        if (info.name == name) return info.action;
    return std::nullopt;
}

}  // namespace input
