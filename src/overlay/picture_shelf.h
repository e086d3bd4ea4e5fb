#pragma once
// The pictures widgets name, loaded once from assets/pictures/NAME.png as GL textures. Needs a live
// GL context from Load to destruction.

#include <filesystem>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <unordered_map>

#include "base/log.h"
#include "base/result.h"

namespace overlay {

struct Picture {
    unsigned texture = 0;  // the GL texture's name
    glm::ivec2 size{0, 0};
};

class PictureShelf {
public:
    PictureShelf() = default;
    ~PictureShelf();
    PictureShelf(const PictureShelf&) = delete;
    PictureShelf& operator=(const PictureShelf&) = delete;

    // Every PNG of the folder, by file name without ".png". Fails, loading nothing more, on a
    // folder that is not there or a file that does not decode.
    platform::Status Load(const std::filesystem::path& folder);
    // The picture of that name, or nullptr; the first time a name is asked for and missing, one
    // log line says so. An empty name is no picture and no error.
    const Picture* Find(const std::string& name, platform::Log& log);
    std::size_t count() const { return pictures_.size(); }

private:
    std::unordered_map<std::string, Picture> pictures_;
    std::set<std::string> reported_;
};

}  // namespace overlay
