#pragma once
// The driving camera's controller: late in every frame it moves its object behind and above the
// player vehicle and turns it to look at the bus. It closes a share of the gap to that place each
// frame, set by smoothing and the frame's game time, so a paused game holds the camera still.
// Once enabled on a live object, and whenever the player vehicle changes, it first jumps straight
// there. Disabled, or on an inactive object, it stays where it is.

#include <memory>

#include "engine/component.h"
#include "engine/type_registry.h"

namespace platform {

class Vehicle;

class TrailingCamera : public Component {
public:
    // Metres behind the bus, along its heading over the ground.
    float distance = 12;
    // Metres above the bus's origin.
    float height = 5;
    // How quickly the camera catches up, per second of game time; 0 keeps it right on its place.
    float smoothing = 4;

    static void Describe(TypeBuilder<TrailingCamera>& t);

protected:
    void OnEnabled() override;
    void OnLateFrame() override;

private:
    std::weak_ptr<Vehicle> followed_;
    glm::vec3 heading_{0, 0, 1};  // the bus's last heading over the ground
};

}  // namespace platform
