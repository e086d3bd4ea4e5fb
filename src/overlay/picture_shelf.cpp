/*
 * Decodes a folder's PNG files into mipmapped GL textures and hands them out by file name. Load
 * fills the map that Find reads; the shelf owns the textures and deletes them on replacement or
 * destruction. A pointer from Find refers to the map's own entry, so it must not be kept beyond
 * the shelf's life.
 */
#include "overlay/picture_shelf.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <memory>

namespace overlay {

namespace {

// Expects four bytes per pixel, and leaves no 2D texture bound on the active unit.
unsigned Upload(const unsigned char* pixels, glm::ivec2 size) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows follow each other without padding. This is context-wide state and stays at 1
    // afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Pictures are drawn much smaller than they are made (a 256-pixel badge as a 60-pixel button).
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

}  // namespace

PictureShelf::~PictureShelf() {
    for (auto& [name, picture] : pictures_) glDeleteTextures(1, &picture.texture);
}

platform::Status PictureShelf::Load(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator files(folder, error);
    if (error)
        return platform::Status::Fail("no pictures folder at " + folder.string() + ": " + error.message());
    for (const auto& entry : files) {
        // The comparison is exact, so a file ending in ".PNG" is passed over.
        if (entry.path().extension() != ".png") continue;
        glm::ivec2 size{0, 0};
        int channels = 0;
        // The 4 makes the decoder deliver RGBA whatever the file holds, as Upload requires. The
        // deleter frees the pixels once they are uploaded.
        const std::unique_ptr<unsigned char, void (*)(void*)> pixels(
            stbi_load(entry.path().c_str(), &size.x, &size.y, &channels, 4), stbi_image_free);
        // Pictures loaded before the bad file stay on the shelf and can still be found.
        if (!pixels) return platform::Status::Fail(entry.path().string() + ": " + stbi_failure_reason());
        const std::string name = entry.path().stem().string();
        // On a repeated name the old texture goes first, since the assignment below would lose its
        // GL name.
        if (auto old = pictures_.find(name); old != pictures_.end())
            glDeleteTextures(1, &old->second.texture);
        pictures_[name] = {Upload(pixels.get(), size), size};
    }
    return {};
}

const Picture* PictureShelf::Find(const std::string& name, platform::Log& log) {
    if (name.empty()) return nullptr;
    if (auto it = pictures_.find(name); it != pictures_.end()) return &it->second;
    // The insert succeeds just once per name, which keeps a widget drawn every frame from filling
    // the log.
    if (reported_.insert(name).second)
        log.Write("Overlay: no picture \"" + name + "\" in assets/pictures; drawn in its colour");
    return nullptr;
}

}  // namespace overlay
