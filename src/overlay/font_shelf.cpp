#include "overlay/font_shelf.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <system_error>

namespace overlay {

namespace {

// Sizes baked: a scaled-down glyph stays sharp, a scaled-up one blurs, so the biggest texts of a
// large window still have one at or above them.
constexpr float kSizes[] = {14, 20, 28, 40, 56, 80};

}  // namespace

platform::Status FontShelf::Load(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return platform::Status::Fail("no font at " + file.string() + " (the package fonts-dejavu-core)");
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // The atlas's first font is the library's default for its own windows: keep the usual one.
    if (atlas.Fonts.empty()) atlas.AddFontDefault();
    fonts_.clear();
    for (float size : kSizes) {
        ImFont* font = atlas.AddFontFromFileTTF(file.c_str(), size);
        if (!font) return platform::Status::Fail("the font at " + file.string() + " does not load");
        fonts_.push_back(font);
    }
    if (ImGui::GetIO().BackendRendererUserData) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    return {};
}

ImFont* FontShelf::For(float pixels) const {
    for (ImFont* font : fonts_)
        if (font->FontSize >= pixels) return font;
    return fonts_.empty() ? nullptr : fonts_.back();
}

}  // namespace overlay
