#pragma once
// What a player brings to the window: the keyboard, mouse, touches and controllers (through
// input::DesktopInput, the overlay telling it what a click lands on), the sound, and the settings
// file beside the profile that keeps the keys, the volume and mute. The loop hands it every event
// and calls it around each engine frame.

#include <SDL.h>

#include <filesystem>
#include <glm/glm.hpp>

#include "audio/sound_output.h"
#include "input/desktop_input.h"
#include "input/settings.h"

namespace platform {
class Engine;
class Log;
}  // namespace platform

namespace desktop {

class Window;

// Where the mouse or the lead touch is, in window pixels (y down), and whether it is held.
struct PointerState {
    glm::vec2 position{-1, -1};
    bool down = false;
};

class PlayerSession {
public:
    // Loads the settings from settings_file (the defaults when it is missing or unreadable, or
    // with no file: then nothing is saved either) and opens the sound; problems go to log.
    PlayerSession(std::filesystem::path settings_file, platform::Log& log);

    // Every pending event of the window: the window's own (closing, full screen), then the game's.
    // Returns false once the window is closed.
    bool HandleEvents(Window& window, platform::Engine& engine);
    // Before the engine's frame: the pedals and steering of what is held.
    void BeforeFrame(platform::Engine& engine) { input_.Apply(engine); }
    // After it: the sounds the frame made.
    void AfterFrame(platform::Engine& engine, double frame_seconds) { sound_.Update(engine, frame_seconds); }

    input::DesktopInput& input() { return input_; }
    const PointerState& pointer() const { return pointer_; }
    const input::Settings& settings() const { return settings_; }

private:
    void Handle(const SDL_Event& event, Window& window, platform::Engine& engine);
    void FollowPointer(const SDL_Event& event, glm::ivec2 window_size);
    void ToggleMute();

    platform::Log& log_;
    std::filesystem::path settingsFile_;
    input::Settings settings_;
    input::DesktopInput input_;
    audio::SoundOutput sound_;
    PointerState pointer_;
};

}  // namespace desktop
