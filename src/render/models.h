#pragma once
// The composed models scene data names (the Model component): each is a few primitives laid out
// in its object's own axes, in metres, with the object's origin on the ground (a bus's at the
// centre of its body, a building's at the centre of its block).

#include <glm/glm.hpp>
#include <span>

#include "render/draw_list.h"

namespace render {

// In the order of platform::Model::kNames.
enum class ModelKind { Bus, Passenger, Building, Tree, Lamp, Shelter, FuelPump };

// A wheel of a bus as it is drawn: its centre in the bus's axes, radius in metres, the angle it
// is steered to (degrees, positive right) and how far it has rolled (radians).
struct WheelPose {
    glm::vec3 centre{0};
    float radius = 0.5f;
    float steerDegrees = 0;
    float spinRadians = 0;
};

// The bus's wheels when its object has no Vehicle: four, the front pair steered.
std::span<const WheelPose> StandardBusWheels();

// Where a model stands: its object's world pose without scale, and the object's scale, which only
// a building uses (as the size of its block).
struct ModelPlacement {
    glm::mat4 pose{1.0f};
    glm::vec3 scale{1.0f};
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1};
    std::span<const WheelPose> wheels;  // a bus's
};

// Add the model's parts to the list.
void AddModel(DrawList& list, ModelKind kind, const ModelPlacement& at);

}  // namespace render
