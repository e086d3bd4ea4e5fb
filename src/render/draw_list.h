#pragma once
// What one frame of the 3D view draws, gathered from the scene before any drawing: instances of
// the primitive shapes in batches (one draw each), the soft shadows under vehicles and people, and
// the view it is all seen from. Kept from frame to frame so its lists keep their memory.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "render/primitives.h"

namespace render {

// One primitive placed in the world: its model matrix, its colour, how much it shines by its own
// light (0: lit by the sun and sky only, 1: a lamp), and its picture's offset.
struct Instance {
    glm::mat4 world;
    glm::vec4 color;
    float glow = 0;
    glm::vec2 pictureOffset{0, 0};
};

// The instances of one primitive drawn with one picture (none: plain colour).
struct Batch {
    Primitive primitive = Primitive::Box;
    std::string picture;
    std::vector<Instance> instances;
};

// A soft dark patch on the ground: its centre, its half extents along its own axes, its heading.
struct BlobShadow {
    glm::vec3 centre;
    glm::vec2 halfSize;
    float yawRadians = 0;
};

// Where the view is seen from: the camera's world pose and lens.
struct ViewPoint {
    glm::vec3 eye{0, 10, -20};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 up{0, 1, 0};
    float fieldOfViewDegrees = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    bool fromCamera = false;  // false: no live camera, a default view of the origin
};

class DrawList {
public:
    // Empty every batch (keeping their memory) and the shadows; the view goes back to the default.
    void Clear();
    // The batch of that primitive and picture, made when missing.
    std::vector<Instance>& Into(Primitive primitive, const std::string& picture = {});
    void Add(Primitive primitive, const glm::mat4& world, const glm::vec4& color, float glow = 0) {
        Into(primitive).push_back({world, color, glow});
    }
    void AddShadow(const BlobShadow& shadow) { shadows_.push_back(shadow); }

    const std::vector<Batch>& batches() const { return batches_; }
    const std::vector<BlobShadow>& shadows() const { return shadows_; }
    // Instances over every batch.
    std::size_t instanceCount() const;
    // Order each batch's instances nearest the view's eye first, so that near things hide far
    // ones before these are shaded.
    void SortNearFirst();

    ViewPoint view;

private:
    std::vector<Batch> batches_;
    std::vector<BlobShadow> shadows_;
};

}  // namespace render
