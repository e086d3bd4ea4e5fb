#include "render/primitives.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace render {

namespace {

// Few segments: the software renderer shades every vertex of every instance on one thread.
constexpr int kAround = 12;  // segments round a cylinder, sphere or capsule
constexpr int kRings = 6;    // rings from pole to pole of a sphere

void AddQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, normal, {0, 0}});
    m.vertices.push_back({b, normal, {1, 0}});
    m.vertices.push_back({c, normal, {1, 1}});
    m.vertices.push_back({d, normal, {0, 1}});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Six faces, each wound counter-clockwise seen from outside.
Mesh Box() {
    Mesh m;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0), u(0), v(0);
            n[axis] = sign;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            if (sign < 0) std::swap(u, v);
            const glm::vec3 c = n * 0.5f;
            AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    return m;
}

Mesh Plane() {
    Mesh m;
    AddQuad(m, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
    return m;
}

// A ring of vertices at height y with radius r and the given normal tilt, for lathed shapes.
void AddRing(Mesh& m, float y, float r, float normal_y, float v) {
    for (int i = 0; i <= kAround; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kAround;
        const glm::vec3 out(std::sin(a), 0, std::cos(a));
        const glm::vec3 n = glm::normalize(out * std::sqrt(std::max(0.0f, 1 - normal_y * normal_y)) +
                                           glm::vec3(0, normal_y, 0));
        m.vertices.push_back({out * r + glm::vec3(0, y, 0), n, {static_cast<float>(i) / kAround, v}});
    }
}

// Joins each ring to the next one, in the order they were added from the bottom up.
void JoinRings(Mesh& m, std::uint32_t first, int rings) {
    const std::uint32_t stride = kAround + 1;
    for (int r = 0; r + 1 < rings; ++r)
        for (std::uint32_t i = 0; i < kAround; ++i) {
            const std::uint32_t a = first + r * stride + i, b = a + stride;
            for (std::uint32_t k : {a, a + 1, b + 1, a, b + 1, b}) m.indices.push_back(k);
        }
}

void AddCap(Mesh& m, float y, float normal_y) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, normal_y, 0}, {0.5f, 0.5f}});
    for (int i = 0; i <= kAround; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kAround;
        m.vertices.push_back({{0.5f * std::sin(a), y, 0.5f * std::cos(a)},
                              {0, normal_y, 0},
                              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
    }
    for (std::uint32_t i = 0; i < kAround; ++i) {
        const std::uint32_t a = centre + 1 + i, b = a + 1;
        if (normal_y > 0)
            for (std::uint32_t k : {centre, a, b}) m.indices.push_back(k);
        else
            for (std::uint32_t k : {centre, b, a}) m.indices.push_back(k);
    }
}

Mesh Cylinder() {
    Mesh m;
    AddRing(m, -0.5f, 0.5f, 0, 0);
    AddRing(m, 0.5f, 0.5f, 0, 1);
    JoinRings(m, 0, 2);
    AddCap(m, -0.5f, -1);
    AddCap(m, 0.5f, 1);
    return m;
}

// A sphere of radius 0.5 whose two halves are pulled apart by stretch (a capsule when stretch > 0).
Mesh Lathed(float stretch) {
    Mesh m;
    const int half = kRings / 2;
    int rings = 0;
    for (int r = 0; r <= kRings; ++r) {
        const float phi = glm::pi<float>() * (static_cast<float>(r) / kRings - 0.5f);  // -90..90 degrees
        const float y = 0.5f * std::sin(phi) + (r < half ? -stretch : r > half ? stretch : 0);
        AddRing(m, y, 0.5f * std::cos(phi), std::sin(phi), static_cast<float>(r) / kRings);
        ++rings;
        if (r == half && stretch > 0) {  // the straight middle of a capsule
            m.vertices.resize(m.vertices.size() - (kAround + 1));
            AddRing(m, -stretch, 0.5f, 0, 0.5f);
            AddRing(m, stretch, 0.5f, 0, 0.5f);
            ++rings;
        }
    }
    JoinRings(m, 0, rings);
    return m;
}

}  // namespace

std::optional<Primitive> PrimitiveNamed(std::string_view name) {
    static constexpr std::array<std::string_view, kPrimitiveCount> names = {"box", "cylinder", "sphere",
                                                                            "capsule", "plane"};
    for (int i = 0; i < kPrimitiveCount; ++i)
        if (names[i] == name) return static_cast<Primitive>(i);
    return std::nullopt;
}

Mesh BuildMesh(Primitive primitive) {
    switch (primitive) {
        case Primitive::Box:
            return Box();
        case Primitive::Cylinder:
            return Cylinder();
        case Primitive::Sphere:
            return Lathed(0);
        case Primitive::Capsule:
            return Lathed(0.5f);
        case Primitive::Plane:
            return Plane();
    }
    return Box();
}

}  // namespace render
