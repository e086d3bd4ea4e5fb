/*
 * Draws single frames through SDL, OpenGL and ImGui and copies each one back into memory. Open
 * builds the window, the context and the two ImGui backends in the order they depend on each
 * other, and the destructor takes them down in reverse. Frame replaces pixels_ with what it drew,
 * top row first, and Pixel and Save then read that copy without touching the GL.
 */
#include "offscreen_window.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <cstdlib>

namespace overlaytest {

// The zero passed to setenv leaves a driver already chosen in the environment alone. Once w
// exists, each early return hands the half-built window to the destructor, which frees only what
// was made.
std::unique_ptr<OffscreenWindow> OffscreenWindow::Open(glm::ivec2 size, std::string& why) {
    // No display needed: the offscreen driver renders through EGL.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<OffscreenWindow> w(new OffscreenWindow);
    w->size_ = size;
    // SDL reads these when the window and context are created, so they must be set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    w->window_ =
        SDL_CreateWindow("overlay test", 0, 0, size.x, size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w->window_) {
        why = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        why = std::string("no GL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Keeps ImGui from loading or writing an imgui.ini, so window state does not carry over from
    // one run to the next.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(w->window_, w->context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    w->imgui_ = true;
    return w;
}

OffscreenWindow::~OffscreenWindow() {
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void OffscreenWindow::Frame(glm::vec4 clear, const std::function<void()>& draw) {
    glViewport(0, 0, size_.x, size_.y);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The SDL backend has just written its own display size, and ImGui::NewFrame reads it, so the
    // override belongs between the two.
    ImGui::GetIO().DisplaySize = ImVec2(static_cast<float>(size_.x), static_cast<float>(size_.y));
    ImGui::NewFrame();
    draw();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glFinish();

    std::vector<unsigned char> upside_down(static_cast<std::size_t>(size_.x) * size_.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, upside_down.data());
    pixels_.resize(upside_down.size());
    const std::size_t row = static_cast<std::size_t>(size_.x) * 4;
    // glReadPixels gives the bottom row first: at height 720, row 0 is taken from row 719.
    for (int y = 0; y < size_.y; ++y)
        std::copy_n(&upside_down[(size_.y - 1 - y) * row], row, &pixels_[y * row]);
    // The window is opaque whatever alpha blending left in the framebuffer.
    for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

glm::vec4 OffscreenWindow::Pixel(int x, int y) const {
    return PixelOf(pixels_, x, y);
}

glm::vec4 OffscreenWindow::PixelOf(const std::vector<unsigned char>& pixels, int x, int y) const {
    if (x < 0 || y < 0 || x >= size_.x || y >= size_.y || pixels.size() < pixels_.size())
        return glm::vec4(-1);
    const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * size_.x + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

bool OffscreenWindow::Save(const std::filesystem::path& file) const {
    // A folder that cannot be made throws here rather than returning false.
    std::filesystem::create_directories(file.parent_path());
    return stbi_write_png(file.c_str(), size_.x, size_.y, 4, pixels_.data(), size_.x * 4) != 0;
}

std::filesystem::path ShotsFolder() {
    return CITYBUS_OVERLAY_SHOTS;
}

}  // namespace overlaytest
