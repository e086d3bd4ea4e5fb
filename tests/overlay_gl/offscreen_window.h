#pragma once
// A hidden offscreen window with a GL 3.3 core context and the widget library running on it, for
// tests that draw the overlay and read its pixels back. Opening fails (and the test skips) only
// where no GL context can be made.

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace overlaytest {

class OffscreenWindow {
public:
    // A window of that size, or nullptr with why it could not be made.
    static std::unique_ptr<OffscreenWindow> Open(glm::ivec2 size, std::string& why);
    ~OffscreenWindow();

    glm::ivec2 size() const { return size_; }
    // One frame: cleared to colour, draw called between the widget library's NewFrame and Render,
    // then the pixels read back.
    void Frame(glm::vec4 clear, const std::function<void()>& draw);
    // The colour read back at (x, y), window pixels with y down, 0..1; -1 outside the window.
    glm::vec4 Pixel(int x, int y) const;
    // The last frame's pixels, to compare a later frame with.
    const std::vector<unsigned char>& pixels() const { return pixels_; }
    glm::vec4 PixelOf(const std::vector<unsigned char>& pixels, int x, int y) const;
    // The last frame as a PNG; whether it was written.
    bool Save(const std::filesystem::path& file) const;

private:
    OffscreenWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool imgui_ = false;
    glm::ivec2 size_{0, 0};
    std::vector<unsigned char> pixels_;  // RGBA rows, top row first
};

// Where the tests leave their pictures: the build tree's overlay-shots folder.
std::filesystem::path ShotsFolder();

}  // namespace overlaytest
