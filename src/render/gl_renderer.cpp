/*
 * Draws a gathered list of primitive instances, the sky and the ground shadows with OpenGL.
 * Construction links the shader programs and builds one vertex array per primitive, and all of
 * these read their per-instance data from one shared buffer. A draw then runs its passes in a
 * fixed order: lit batches that write depth, the sky around them, and blended shadows that test
 * depth without writing it. Pictures are loaded on first use and kept until destruction. The same
 * GL context must be current for construction, drawing and destruction.
 */
#include "render/gl_renderer.h"

#include <stb_image.h>

#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

#include "base/log.h"
#include "render/shaders.h"
#include "render/view_matrices.h"

namespace render {

namespace {

// The light of a clear afternoon.
const glm::vec3 kSunDirection = glm::normalize(glm::vec3(-0.45f, 0.8f, -0.35f));
const glm::vec3 kSunColor(0.62f, 0.58f, 0.5f);
const glm::vec3 kSkyLight(0.62f, 0.66f, 0.74f);
const glm::vec3 kGroundLight(0.4f, 0.38f, 0.34f);
// Serves as the fog colour of both the lit pass and the sky, so one change here keeps the two
// matching.
const glm::vec3 kHorizon(0.76f, 0.84f, 0.92f);
const glm::vec3 kZenith(0.3f, 0.52f, 0.84f);
constexpr float kFogDensity = 1.0f / 420.0f;

// Returns a shader the caller must delete. On failure the shader is deleted first and the driver's
// message, cut to 2047 characters, goes into the exception.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("a shader of the 3D view does not compile: ") + text);
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader still attached is only marked for deletion here; GL frees it together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("a shader program of the 3D view does not link: ") + text);
    }
    return program;
}

// Sets the uniform on the program in use, so glUseProgram(program) must come first. A name the
// program lacks gives location -1, which GL ignores silently.
void SetVec3(GLuint program, const char* name, const glm::vec3& v) {
    glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(v));
}

// Expects width * height * 4 bytes, rows from first to last without gaps, and leaves the new
// texture bound to the active unit. The caller owns the texture.
GLuint NewTexture(int width, int height, const unsigned char* rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The minifying filter below reads the smaller levels; without them the texture would be
    // incomplete and could not be sampled properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

}  // namespace

GlRenderer::GlRenderer(std::filesystem::path pictures) : pictures_(std::move(pictures)) {
    lit_.id = Link(shaders::kInstanceVertex, shaders::kLitFragment);
    shadow_.id = Link(shaders::kInstanceVertex, shaders::kShadowFragment);
    sky_ = Link(shaders::kSkyVertex, shaders::kSkyFragment);
    // These locations stay fixed once a program is linked, so they are looked up once rather than
    // on each draw.
    for (Program* p : {&lit_, &shadow_}) p->viewProjection = glGetUniformLocation(p->id, "uViewProjection");
    glGenBuffers(1, &instanceBuffer_);
    // A single white pixel stands in wherever a batch has no picture, so a valid texture is bound
    // for each lit draw.
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = NewTexture(1, 1, white);

    for (int i = 0; i < kPrimitiveCount; ++i) {
        const Mesh mesh = BuildMesh(static_cast<Primitive>(i));
        MeshBuffers& b = meshes_[i];
        glGenVertexArrays(1, &b.vao);
        glBindVertexArray(b.vao);
        glGenBuffers(1, &b.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &b.indices);
        // The vertex array records this binding, so it must be bound first. The GL_ARRAY_BUFFER
        // binding is not recorded; each glVertexAttribPointer call captures the buffer bound at
        // that moment.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        b.indexCount = static_cast<GLsizei>(mesh.indices.size());
        const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, uv)));
        // Every instance attribute reads the one instance buffer, refilled before each draw.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // A mat4 attribute fills four consecutive locations, one per column: 3 to 6, at 0, 16, 32
        // and 48 bytes into the matrix. The divisor of 1 advances them once per instance instead
        // of once per vertex.
        for (GLuint c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(3 + c);
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  at(offsetof(Instance, world) + c * sizeof(glm::vec4)));
            glVertexAttribDivisor(3 + c, 1);
        }
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, color)));
        glVertexAttribDivisor(7, 1);
        // The glow and the picture's offset lie one after the other: read as one vec3.
        static_assert(offsetof(Instance, pictureOffset) == offsetof(Instance, glow) + sizeof(float));
        glEnableVertexAttribArray(8);
        glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, glow)));
        glVertexAttribDivisor(8, 1);
    }
    // Unbinding keeps a later element buffer binding from changing the last mesh's vertex array.
    glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
    for (MeshBuffers& b : meshes_) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vertices);
        glDeleteBuffers(1, &b.indices);
    }
    // Names whose picture could not be read map to the white texture, so it may be deleted here
    // and again below; GL ignores names that are already gone.
    for (auto& [name, texture] : pictureTextures_) glDeleteTextures(1, &texture);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &instanceBuffer_);
    for (GLuint p : {lit_.id, shadow_.id, sky_}) glDeleteProgram(p);
}

// Returns the texture for a picture name, loading it on the first request. The renderer keeps
// ownership, so callers must not delete it.
GLuint GlRenderer::Picture(const std::string& name, platform::Log& log) {
    if (name.empty()) return white_;
    auto it = pictureTextures_.find(name);
    if (it != pictureTextures_.end()) return it->second;
    const std::filesystem::path file = pictures_ / (name + ".png");
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds, which is the layout NewTexture
    // uploads; channels still reports the file's own count.
    unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    GLuint texture = white_;
    if (pixels) {
        texture = NewTexture(width, height, pixels);
        stbi_image_free(pixels);
    } else {
        log.Write("error: picture \"" + name + "\" (" + file.string() +
                  ") cannot be read: drawn in plain colour");
    }
    // A failure is remembered too, as the white texture, so a missing file is tried and logged
    // once and not on each frame.
    pictureTextures_.emplace(name, texture);
    return texture;
}

void GlRenderer::DrawInstances(const MeshBuffers& mesh, const std::vector<Instance>& instances) {
    // Culling can leave a batch with nothing to draw.
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // a fresh store: no wait on the last draw
    // The vertex arrays refer to the buffer by name, so they stay valid although its store has
    // just been replaced. The previous draw's instances are gone from it.
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
    glBindVertexArray(mesh.vao);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
}

void GlRenderer::Draw(const DrawList& list, int width, int height, platform::Log& log) {
    // Besides having nothing to show, a height of zero would break the aspect ratio's division.
    if (width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Kept apart from the view matrix because the sky combines the same projection with the view's
    // rotation alone.
    const glm::mat4 projection = Projection(list.view, aspect);
    const glm::mat4 view_projection = projection * ViewMatrix(list.view);
    const Frustum frustum(view_projection);

    glDisable(GL_BLEND);
    // glClear obeys the depth mask, so writing must be on before the depth buffer is cleared.
    // Colour is not cleared here.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    // The eye space mirrors the scene's axes (see view_matrices.h), which turns the meshes'
    // counter-clockwise faces clockwise on screen.
    glFrontFace(GL_CW);
    glUseProgram(lit_.id);
    glUniformMatrix4fv(lit_.viewProjection, 1, GL_FALSE, glm::value_ptr(view_projection));
    SetVec3(lit_.id, "uSunDirection", kSunDirection);
    SetVec3(lit_.id, "uSunColor", kSunColor);
    SetVec3(lit_.id, "uSkyColor", kSkyLight);
    SetVec3(lit_.id, "uGroundColor", kGroundLight);
    SetVec3(lit_.id, "uFogColor", kHorizon);
    SetVec3(lit_.id, "uEye", list.view.eye);
    glUniform1f(glGetUniformLocation(lit_.id, "uFogDensity"), kFogDensity);
    // The sampler reads texture unit 0, which the next line makes active for the picture bindings
    // in the loop.
    glUniform1i(glGetUniformLocation(lit_.id, "uPicture"), 0);
    glActiveTexture(GL_TEXTURE0);
    const GLint has_picture = glGetUniformLocation(lit_.id, "uHasPicture");
    for (const Batch& batch : list.batches()) {
        if (batch.instances.empty()) continue;
        visible_.clear();
        // Instances are copied in their existing order, so a list sorted nearest first stays so
        // after culling. The member vector keeps its memory between batches and frames.
        for (const Instance& i : batch.instances)
            if (frustum.MayShow(i.world)) visible_.push_back(i);
        const GLuint picture = Picture(batch.picture, log);
        // An unreadable picture also yields the white texture, so such a batch is drawn as having
        // no picture.
        glUniform1i(has_picture, picture != white_);
        glBindTexture(GL_TEXTURE_2D, picture);
        DrawInstances(meshes_[static_cast<int>(batch.primitive)], visible_);
    }

    // The eye is inside the dome and sees the backs of its faces, which culling would remove.
    glDisable(GL_CULL_FACE);
    // Cleared depth is 1 by default; GL_LEQUAL lets a fragment at exactly that depth pass, where
    // GL_LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_);
    glUniformMatrix4fv(glGetUniformLocation(sky_, "uViewRotationProjection"), 1, GL_FALSE,
                       glm::value_ptr(projection * ViewRotation(list.view)));
    SetVec3(sky_, "uSunDirection", kSunDirection);
    SetVec3(sky_, "uFogColor", kHorizon);
    SetVec3(sky_, "uZenithColor", kZenith);
    const MeshBuffers& dome = meshes_[static_cast<int>(Primitive::Sphere)];
    glBindVertexArray(dome.vao);
    glDrawElements(GL_TRIANGLES, dome.indexCount, GL_UNSIGNED_INT, nullptr);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);

    if (!list.shadows().empty()) {
        shadowInstances_.clear();
        for (const BlobShadow& s : list.shadows()) {
            // Each call multiplies on the right, so a vertex is scaled first, then turned, then
            // moved; the scale therefore follows the shadow's own axes. Half extents are doubled
            // to full ones: a halfSize of (1, 2.5) scales by 2 along x and 5 along z.
            glm::mat4 m = glm::translate(glm::mat4(1.0f), s.centre);
            m = glm::rotate(m, s.yawRadians, glm::vec3(0, 1, 0));
            m = glm::scale(m, glm::vec3(2 * s.halfSize.x, 1, 2 * s.halfSize.y));
            shadowInstances_.push_back({m, glm::vec4(0)});
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Shadows are hidden by nearer things but leave no depth of their own, so overlapping ones
        // blend instead of cutting each other out.
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // The negative offset pulls the patches slightly towards the eye, so they win the depth
        // test against ground in the same plane instead of flickering.
        glPolygonOffset(-2, -2);
        glUseProgram(shadow_.id);
        glUniformMatrix4fv(shadow_.viewProjection, 1, GL_FALSE, glm::value_ptr(view_projection));
        DrawInstances(meshes_[static_cast<int>(Primitive::Plane)], shadowInstances_);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Depth testing, blending and culling are all off on return, with depth writes on, for
    // whatever draws next.
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace render
