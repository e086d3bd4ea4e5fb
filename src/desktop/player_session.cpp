/*
 * Routes each window event along one fixed path: ImGui first, then the tracked pointer, the
 * overlay's own presses, the game input, and last the sounds and window changes the input's result
 * asks for. The pointer kept here serves both the hit tests and the drawn picture. A mute toggle
 * is applied to the sound at once and then saved.
 */
#include "desktop/player_session.h"

#include <backends/imgui_impl_sdl.h>

#include "base/log.h"
#include "desktop/window.h"
#include "engine/engine.h"
#include "overlay/pointer.h"

namespace desktop {

namespace {

bool IsRelease(const SDL_Event& event) {
    // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID; these are passed over so
    // that one tap is not released twice.
    return (event.type == SDL_MOUSEBUTTONUP && event.button.which != SDL_TOUCH_MOUSEID &&
            event.button.button == SDL_BUTTON_LEFT) ||
           event.type == SDL_FINGERUP;
}

}  // namespace

// Members are initialised in their declared order, which this list relies on: the path is moved in
// before it is read, and settings_ is loaded before its bindings go to input_.
PlayerSession::PlayerSession(std::filesystem::path settings_file, platform::Log& log)
    : log_(log),
      settingsFile_(std::move(settings_file)),
      settings_(settingsFile_.empty() ? input::Settings{} : input::LoadSettings(settingsFile_, log)),
      input_(settings_.bindings, overlay::ButtonAt) {
    if (const platform::Status opened = sound_.Open(); !opened)
        log_.Write("sound: " + opened.error() + "; playing without sound");
    sound_.SetVolume(settings_.masterVolume, settings_.muted);
}

bool PlayerSession::HandleEvents(Window& window, platform::Engine& engine) {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        if (event.type == SDL_QUIT) open = false;
        Handle(event, window, engine);
    }
    return open;
}

void PlayerSession::Handle(const SDL_Event& event, Window& window, platform::Engine& engine) {
    const glm::ivec2 size = window.drawableSize();
    // The pointer moves first, so that a release is tested where it happened, not at the previous
    // event's position.
    FollowPointer(event, size);
    // A full-screen ad shields every button, so the input presses nothing there; its close button
    // is the overlay's to find.
    if (IsRelease(event) && !overlay::ButtonAt(engine, pointer_.position, size))
        overlay::PressAt(engine, pointer_.position, size);
    const input::HandleResult result = input_.Handle(event, engine, size);
    if (result.confirmed && overlay::CloseShownInterstitial(engine)) sound_.Play(audio::Sound::Click);
    if (result.pressedButton) sound_.Play(audio::Sound::Click);
    if (result.toggleMute) ToggleMute();
    if (result.toggleFullscreen) window.ToggleFullscreen();
}

void PlayerSession::FollowPointer(const SDL_Event& event, glm::ivec2 window_size) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            pointer_.position = {event.motion.x, event.motion.y};
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            pointer_.position = {event.button.x, event.button.y};
            pointer_.down = event.type == SDL_MOUSEBUTTONDOWN;
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Finger coordinates run from 0 to 1, so 0.5 across a drawable 1280 wide becomes 640.
            pointer_.position = {event.tfinger.x * window_size.x, event.tfinger.y * window_size.y};
            pointer_.down = event.type != SDL_FINGERUP;
            return;
        default:
            return;
    }
}

void PlayerSession::ToggleMute() {
    settings_.muted = !settings_.muted;
    sound_.SetVolume(settings_.masterVolume, settings_.muted);
    // Without a file the change lasts only as long as this session.
    if (settingsFile_.empty()) return;
    if (const platform::Status saved = input::SaveSettings(settings_, settingsFile_); !saved)
        log_.Write("settings: not saved: " + saved.error());
}

}  // namespace desktop
