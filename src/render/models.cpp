#include "render/models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace render {

namespace {

using glm::vec3;
using glm::vec4;

constexpr vec4 kGlass{0.16f, 0.23f, 0.3f, 1};
constexpr vec4 kTyre{0.07f, 0.07f, 0.08f, 1};
constexpr vec4 kRim{0.72f, 0.73f, 0.75f, 1};
constexpr vec4 kTrim{0.16f, 0.16f, 0.18f, 1};
constexpr vec4 kSkin{0.93f, 0.76f, 0.62f, 1};

vec4 Mix(const vec4& a, const vec4& b, float t) {
    return vec4(glm::mix(vec3(a), vec3(b), t), a.a);
}

// One part: a primitive of the given size centred at centre in the model's axes.
class Parts {
public:
    Parts(DrawList& list, const glm::mat4& pose) : list_(list), pose_(pose) {}

    void Add(Primitive p, const vec3& centre, const vec3& size, const vec4& color, float glow = 0) {
        list_.Add(p, glm::scale(glm::translate(pose_, centre), size), color, glow);
    }
    void Box(const vec3& centre, const vec3& size, const vec4& color, float glow = 0) {
        Add(Primitive::Box, centre, size, color, glow);
    }
    // The same parts again, in a frame moved and turned within this one.
    Parts Within(const glm::mat4& local) const { return Parts(list_, pose_ * local); }

private:
    DrawList& list_;
    glm::mat4 pose_;
};

void Wheel(const Parts& bus, const WheelPose& w) {
    glm::mat4 frame = glm::translate(glm::mat4(1.0f), w.centre);
    frame = glm::rotate(frame, glm::radians(w.steerDegrees), vec3(0, 1, 0));
    frame = glm::rotate(frame, w.spinRadians, vec3(1, 0, 0));
    Parts wheel = bus.Within(frame);
    const float d = 2 * w.radius;
    // The tyre and the rim are cylinders on the axle (the X axis); the two bars show the roll.
    Parts axle = wheel.Within(glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), vec3(0, 0, 1)));
    axle.Add(Primitive::Cylinder, vec3(0), vec3(d, 0.34f, d), kTyre);
    axle.Add(Primitive::Cylinder, vec3(0), vec3(d * 0.58f, 0.36f, d * 0.58f), kRim);
    wheel.Box(vec3(0), vec3(0.38f, d * 0.5f, 0.09f), kTrim);
    wheel.Box(vec3(0), vec3(0.38f, 0.09f, d * 0.5f), kTrim);
}

// Body 2.5 m wide, 2.6 m tall and 12 m long around (0, 0.5, 0): the bus's origin is its centre.
void Bus(Parts& p, const ModelPlacement& at) {
    const vec4 paint = at.color;
    const vec4 roof = Mix(paint, vec4(1), 0.3f);
    p.Box({0, 0.05f, 0}, {2.5f, 1.7f, 12}, paint);
    p.Box({0, -0.25f, 0}, {2.52f, 0.14f, 12.02f}, Mix(paint, vec4(1), 0.8f));  // the side stripe
    p.Box({0, 1.16f, 0.15f}, {2.52f, 0.82f, 11.2f}, kGlass);
    for (int i = 0; i < 7; ++i) p.Box({0, 1.16f, -4.6f + 1.55f * i}, {2.54f, 0.84f, 0.16f}, paint);
    p.Box({0, 1.68f, 0}, {2.5f, 0.26f, 12}, roof);
    p.Box({0, 1.9f, -3.5f}, {1.6f, 0.18f, 2.4f}, roof);  // the roof's air unit
    p.Box({0, 0.85f, 6.01f}, {2.3f, 1.45f, 0.04f}, kGlass);
    p.Box({0, 1.68f, 6.02f}, {1.9f, 0.22f, 0.04f}, {1, 0.62f, 0.1f, 1}, 0.9f);  // the destination sign
    p.Box({0, 1.1f, -6.01f}, {2.0f, 0.7f, 0.04f}, kGlass);
    for (float x : {-0.85f, 0.85f}) {
        p.Box({x, -0.35f, 6.02f}, {0.42f, 0.22f, 0.04f}, {1, 0.97f, 0.85f, 1}, 1);
        p.Box({x * 1.1f, -0.3f, -6.02f}, {0.28f, 0.34f, 0.04f}, {0.9f, 0.08f, 0.06f, 1}, 0.8f);
    }
    for (float z : {-6.06f, 6.06f}) p.Box({0, -0.68f, z}, {2.5f, 0.26f, 0.12f}, kTrim);
    for (const WheelPose& w : at.wheels) Wheel(p, w);
}

// Standing with its feet at the origin, facing +Z, 1.75 m tall.
void Passenger(Parts& p, const ModelPlacement& at) {
    const vec4 trousers{0.2f, 0.22f, 0.3f, 1};
    for (float x : {-0.11f, 0.11f}) p.Box({x, 0.42f, 0}, {0.17f, 0.84f, 0.22f}, trousers);
    p.Box({0, 1.14f, 0}, {0.46f, 0.62f, 0.26f}, at.color);
    for (float x : {-0.3f, 0.3f}) p.Box({x, 1.12f, 0}, {0.12f, 0.58f, 0.14f}, at.color);
    p.Add(Primitive::Sphere, {0, 1.6f, 0}, vec3(0.27f), kSkin);
    p.Add(Primitive::Sphere, {0, 1.66f, -0.02f}, {0.28f, 0.18f, 0.28f}, {0.25f, 0.16f, 0.1f, 1});
}

// A block the size of the object's scale, with a band of windows for each floor on every side,
// cut into panes by the wall's pillars, and a parapet on the roof.
void Building(Parts& p, const ModelPlacement& at) {
    const vec3 s = at.scale;
    const vec4 wall = at.color;
    const vec4 pane{0.3f, 0.42f, 0.52f, 1};
    p.Box(vec3(0), s, wall);
    p.Box({0, s.y / 2 + 0.3f, 0}, {s.x + 0.5f, 0.6f, s.z + 0.5f}, Mix(wall, vec4(0, 0, 0, 1), 0.25f));
    p.Box({s.x * 0.15f, s.y / 2 + 1.1f, -s.z * 0.1f}, {s.x * 0.3f, 1.6f, s.z * 0.25f},
          Mix(wall, vec4(1), 0.3f));
    const int floors = std::max(1, static_cast<int>((s.y - 1.5f) / 3.5f));
    const float floor_y = -s.y / 2;
    for (int side = 0; side < 4; ++side) {
        // Each side: the direction out of it and the length of its face.
        const bool along_x = side < 2;
        const float sign = side % 2 == 0 ? 1.0f : -1.0f;
        const float face = along_x ? s.z : s.x;  // across the side
        const float out = (along_x ? s.x : s.z) / 2;
        const auto place = [&](float across, float y, float depth) {
            return along_x ? vec3(sign * (out + depth), y, across) : vec3(across, y, sign * (out + depth));
        };
        const auto size = [&](float across, float height, float thick) {
            return along_x ? vec3(thick, height, across) : vec3(across, height, thick);
        };
        for (int f = 0; f < floors; ++f) {
            const float y = floor_y + 2.6f + 3.5f * f;
            // The ground floor's shop windows are lit.
            p.Box(place(0, y, 0.02f), size(face - 2.0f, f == 0 ? 2.4f : 1.7f, 0.06f),
                  f == 0 ? vec4(0.9f, 0.85f, 0.6f, 1) : pane, f == 0 ? 0.5f : 0.1f);
        }
        const int columns = std::max(2, static_cast<int>(face / 3.2f));
        const float pitch = (face - 2.0f) / static_cast<float>(columns);
        const float band = 3.5f * static_cast<float>(floors);
        for (int c = 0; c <= columns; ++c)
            p.Box(place(-face / 2 + 1.0f + pitch * static_cast<float>(c), floor_y + 0.9f + band / 2, 0.06f),
                  size(0.45f, band, 0.1f), wall);
    }
}

// Standing on the origin: a trunk and a crown of three spheres in the model's colour.
void Tree(Parts& p, const ModelPlacement& at) {
    p.Add(Primitive::Cylinder, {0, 1.6f, 0}, {0.45f, 3.2f, 0.45f}, {0.42f, 0.28f, 0.17f, 1});
    p.Add(Primitive::Sphere, {0, 4.4f, 0}, {3.8f, 3.4f, 3.8f}, at.color);
    p.Add(Primitive::Sphere, {0.9f, 3.7f, 0.5f}, vec3(2.6f), Mix(at.color, vec4(0, 0, 0, 1), 0.18f));
    p.Add(Primitive::Sphere, {-0.8f, 3.9f, -0.5f}, vec3(2.8f), Mix(at.color, vec4(1, 1, 0.6f, 1), 0.12f));
}

// A post at the origin whose arm reaches out along +Z, over the street.
void Lamp(Parts& p, const ModelPlacement& at) {
    p.Add(Primitive::Cylinder, {0, 2.6f, 0}, {0.16f, 5.2f, 0.16f}, at.color);
    p.Box({0, 5.15f, 0.7f}, {0.1f, 0.1f, 1.5f}, at.color);
    p.Box({0, 5.05f, 1.45f}, {0.34f, 0.16f, 0.62f}, at.color);
    p.Box({0, 4.96f, 1.45f}, {0.24f, 0.03f, 0.46f}, {1, 0.92f, 0.7f, 1}, 1);
}

// A shelter open to -X (the kerb), its back wall at +X, 5 m long along Z.
void Shelter(Parts& p, const ModelPlacement& at) {
    const vec4 glass{0.55f, 0.68f, 0.75f, 1};
    p.Box({0, 2.6f, 0}, {2.4f, 0.12f, 5.2f}, at.color);
    p.Box({1.0f, 1.35f, 0}, {0.06f, 2.3f, 4.9f}, glass, 0.1f);
    for (float z : {-2.5f, 2.5f}) {
        p.Box({0.3f, 1.35f, z}, {1.3f, 2.3f, 0.05f}, glass, 0.1f);
        for (float x : {-1.1f, 1.05f}) p.Add(Primitive::Cylinder, {x, 1.3f, z}, {0.1f, 2.6f, 0.1f}, at.color);
    }
    p.Box({0.6f, 0.45f, 0}, {0.45f, 0.08f, 3.2f}, {0.55f, 0.36f, 0.2f, 1});
    p.Box({0.98f, 1.4f, 1.2f}, {0.04f, 1.5f, 1.1f}, {0.95f, 0.95f, 0.9f, 1}, 0.8f);  // a lit poster
    // The stop's sign on its pole, at the front corner.
    p.Add(Primitive::Cylinder, {-1.3f, 1.5f, -3.0f}, {0.1f, 3.0f, 0.1f}, kTrim);
    p.Box({-1.3f, 2.85f, -3.0f}, {0.06f, 0.6f, 0.6f}, {0.1f, 0.45f, 0.85f, 1}, 0.3f);
}

// A pump on its island, its face toward +Z.
void FuelPump(Parts& p, const ModelPlacement& at) {
    p.Box({0, 0.1f, 0}, {1.3f, 0.2f, 0.9f}, {0.7f, 0.7f, 0.68f, 1});
    p.Box({0, 1.0f, 0}, {0.8f, 1.6f, 0.5f}, at.color);
    p.Box({0, 1.4f, 0.26f}, {0.5f, 0.32f, 0.02f}, {0.2f, 0.7f, 0.9f, 1}, 0.8f);
    p.Box({0, 1.9f, 0}, {0.95f, 0.22f, 0.6f}, {0.95f, 0.95f, 0.95f, 1});
    p.Add(Primitive::Cylinder, {0.46f, 1.0f, 0.1f}, {0.06f, 1.0f, 0.06f}, kTrim);
}

}  // namespace

std::span<const WheelPose> StandardBusWheels() {
    static const std::array<WheelPose, 4> wheels = {{
        {{-1.15f, -0.78f, 3}, 0.5f, 0, 0},
        {{1.15f, -0.78f, 3}, 0.5f, 0, 0},
        {{-1.15f, -0.78f, -3}, 0.5f, 0, 0},
        {{1.15f, -0.78f, -3}, 0.5f, 0, 0},
    }};
    return wheels;
}

void AddModel(DrawList& list, ModelKind kind, const ModelPlacement& at) {
    Parts p(list, at.pose);
    switch (kind) {
        case ModelKind::Bus:
            return Bus(p, at);
        case ModelKind::Passenger:
            return Passenger(p, at);
        case ModelKind::Building:
            return Building(p, at);
        case ModelKind::Tree:
            return Tree(p, at);
        case ModelKind::Lamp:
            return Lamp(p, at);
        case ModelKind::Shelter:
            return Shelter(p, at);
        case ModelKind::FuelPump:
            return FuelPump(p, at);
    }
}

}  // namespace render
