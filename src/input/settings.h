#pragma once
// The player's settings, kept in settings.json beside the profile: the keys and controller buttons
// of each action, master volume and mute. A missing file means the defaults; a file that cannot be
// read as ours (bad JSON, another program's file, an unknown key name) is one log line and the
// defaults, and it is left as it is until the settings are next saved.

#include <SDL.h>

#include <array>
#include <filesystem>
#include <vector>

#include "base/result.h"
#include "input/actions.h"

namespace platform {
class Log;
}

namespace input {

struct Bindings {
    std::array<std::vector<SDL_Scancode>, kActionCount> keys;
    std::array<std::vector<SDL_GameControllerButton>, kActionCount> buttons;

    // The keys and buttons of Actions().
    static Bindings Defaults();
    std::vector<SDL_Scancode>& KeysOf(Action a) { return keys[static_cast<int>(a)]; }
    std::vector<SDL_GameControllerButton>& ButtonsOf(Action a) { return buttons[static_cast<int>(a)]; }
    friend bool operator==(const Bindings&, const Bindings&) = default;
};

struct Settings {
    float masterVolume = 1;  // 0..1
    bool muted = false;
    Bindings bindings = Bindings::Defaults();
    friend bool operator==(const Settings&, const Settings&) = default;
};

// settings.json in the folder of the profile (platform::DefaultStorePath()).
std::filesystem::path DefaultSettingsPath();

// The settings in file, or the defaults (see above); problems go to log.
Settings LoadSettings(const std::filesystem::path& file, platform::Log& log);

// Write the settings to file whole or not at all: a temporary file beside it, then renamed over it.
platform::Status SaveSettings(const Settings& settings, const std::filesystem::path& file);

}  // namespace input
