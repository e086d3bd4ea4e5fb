#pragma once
// Draws a DrawList with OpenGL 3.3 core (through libepoxy) into the bound framebuffer: each batch
// of primitives as one instanced draw, the sky where nothing covers it, then the blob shadows. Needs a
// current GL context for its whole life.
//
// Light and air: one sun, a sky light from above with a bounce from the ground, and fog that
// fades the far city into the horizon's colour. Pictures named by Materials are PNG files under
// the pictures directory; one that cannot be read is logged once and drawn plain.

#include <epoxy/gl.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>

#include "render/draw_list.h"

namespace platform {
class Log;
}

namespace render {

class GlRenderer {
public:
    // Compiles the shaders and uploads the meshes; throws std::runtime_error when the context
    // cannot (a shader that does not compile).
    explicit GlRenderer(std::filesystem::path pictures);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draw the list over the whole viewport of the given size in pixels; a picture that cannot be
    // read is told to log, once.
    void Draw(const DrawList& list, int width, int height, platform::Log& log);

private:
    struct MeshBuffers {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    struct Program {
        GLuint id = 0;
        GLint viewProjection = -1;
    };
    void DrawInstances(const MeshBuffers& mesh, const std::vector<Instance>& instances);
    GLuint Picture(const std::string& name, platform::Log& log);

    std::filesystem::path pictures_;
    Program lit_, shadow_;
    GLuint sky_ = 0, instanceBuffer_ = 0, white_ = 0;
    std::array<MeshBuffers, kPrimitiveCount> meshes_{};
    std::map<std::string, GLuint> pictureTextures_;
    std::vector<Instance> visible_;  // the instances of a batch that may be in view
    std::vector<Instance> shadowInstances_;
};

}  // namespace render
