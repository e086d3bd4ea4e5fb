#pragma once
// The game's desktop window: an SDL window with an OpenGL 3.3 core context and the widget
// library's context on it (its SDL and OpenGL3 backends). Under SDL_VIDEODRIVER=offscreen it
// renders with no display at all.

#include <SDL.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <stdexcept>
#include <string>

namespace desktop {

// No window could be opened: no display, or no OpenGL 3.3.
class NoWindow : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a window may be drawn: only on a display, or offscreen too when there is none.
enum class Surface { Display, DisplayOrOffscreen };

class Window {
public:
    // Opens the window at its size in pixels; throws NoWindow when it cannot. With no display SDL
    // falls back to offscreen windows, which a player cannot see: for Surface::Display that counts
    // as no window, unless SDL_VIDEODRIVER asks for offscreen by name.
    Window(const std::string& title, glm::ivec2 size, Surface surface = Surface::DisplayOrOffscreen);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The drawable size in pixels (the window may be resized or go full screen).
    glm::ivec2 drawableSize() const;
    void ToggleFullscreen();
    // Start a frame of the widget library, and end it by drawing what it was given.
    void BeginWidgets();
    void EndWidgets();
    void Swap();
    // Save the back buffer's pixels (what the frame drew before Swap) as an RGB PNG, making its
    // directory when missing; the file is replaced whole, never seen half written. Returns the
    // error, or empty.
    std::string SaveBackBuffer(const std::filesystem::path& file) const;

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace desktop
