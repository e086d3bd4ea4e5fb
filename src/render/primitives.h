#pragma once
// The primitive shapes everything in the 3D view is built from, as triangle meshes of unit size in
// the object's own axes: a box 1 m on each side, a cylinder and a capsule 1 m across (the cylinder
// 1 m tall, the capsule 2 m from end to end) standing on the Y axis, a sphere 1 m across and a
// plane 1 m square facing up; all centred on the origin.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace render {

enum class Primitive : std::uint8_t { Box, Cylinder, Sphere, Capsule, Plane };
inline constexpr int kPrimitiveCount = 5;

// The primitive a Shape names ("box", "cylinder", "sphere", "capsule", "plane"), if any.
std::optional<Primitive> PrimitiveNamed(std::string_view name);

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

Mesh BuildMesh(Primitive primitive);

}  // namespace render
