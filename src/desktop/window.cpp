#include "desktop/window.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace desktop {

namespace {

// Mesa's software renderer rasterizes on a thread per core and a frame waits for the slowest; on
// a busy machine four threads keep a much steadier pace than one per core (docs/benchmarks.md).
// Hardware drivers ignore it; a setting in the environment wins.
constexpr const char* kSoftwareRasterThreads = "4";

}  // namespace

Window::Window(const std::string& title, glm::ivec2 size, Surface surface) {
    setenv("LP_NUM_THREADS", kSoftwareRasterThreads, 0);
    // With no display named and no driver asked for, no window can open: said at once, before the
    // display drivers try and print their own failures; a scenario draws offscreen.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        if (surface == Surface::Display) throw NoWindow("no display");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw NoWindow(std::string("no display: ") + SDL_GetError());
    const std::string driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (surface == Surface::Display && (driver == "offscreen" || driver == "dummy") &&
        !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoWindow("no display");
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string why = SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoWindow("no OpenGL 3.3 window: " + why);
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(1);  // where the display syncs; elsewhere the loop keeps the pace itself
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // the widget library keeps no settings file of its own
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

Window::~Window() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 size(0);
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

void Window::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::BeginWidgets() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void Window::EndWidgets() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

std::string Window::SaveBackBuffer(const std::filesystem::path& file) const {
    const glm::ivec2 size = drawableSize();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size.x) * size.y * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom up; a PNG's top down.
    stbi_flip_vertically_on_write(1);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Written under a name of this process's own and renamed over the file, so that a reader (a
    // test of another process taking the same pictures, an image viewer) never meets half of one.
    std::filesystem::path part = file;
    part += ".part-" + std::to_string(getpid());
    if (!stbi_write_png(part.string().c_str(), size.x, size.y, 3, pixels.data(), size.x * 3)) {
        std::filesystem::remove(part, ec);
        return "cannot write " + file.string();
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        return "cannot replace " + file.string();
    }
    return {};
}

}  // namespace desktop
