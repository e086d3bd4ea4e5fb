#pragma once
// The components that say how the 3D view is seen and what it shows beyond plain shapes: the
// camera an object looks through, and a composed model drawn in an object's place.

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/field_types.h"
#include "engine/type_registry.h"

namespace platform {

// A camera: the view looks out along its object's forward axis. Of the live, enabled cameras the
// view uses the one switched on last (its object activated or the component enabled), so a game
// that turns on a door camera over the driving camera sees through the door camera.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, in degrees
    float nearClip = 0.3f;   // metres
    float farClip = 1000;    // metres

    // Grows with every camera switched on in the process: the larger, the more recent.
    std::uint64_t switchedOnAt() const { return switchedOnAt_; }

    static void Describe(TypeBuilder<Camera>& t);

private:
    void OnEnabled() override;

    std::uint64_t switchedOnAt_ = 0;
};

// A small composed model drawn at the object, in its own axes and metres: a "bus" (body, windows,
// lights and the wheels of the object's Vehicle), a "passenger" (body and head), a "building" (a
// block the size of the object's scale with rows of windows), a "tree", a "lamp" post, a bus-stop
// "shelter" or a "fuel_pump". color is its main colour: the paint, the clothes, the walls.
class Model : public Component {
public:
    std::string model = "tree";
    Color color{0.8f, 0.8f, 0.8f, 1};

    // The model names scene data may use, in the order of ModelKind.
    static constexpr const char* kNames[] = {"bus",  "passenger", "building", "tree",
                                             "lamp", "shelter",   "fuel_pump"};
    // Which of kNames a name is, or -1.
    static int IndexOf(const std::string& name);

    static void Describe(TypeBuilder<Model>& t);
};

}  // namespace platform
