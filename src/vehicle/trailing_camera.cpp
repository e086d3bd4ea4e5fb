/*
 * Moves its object towards a place behind and above the player vehicle late in each frame and
 * turns it to the bus; without a player vehicle the camera stays put.
 */
#include "vehicle/trailing_camera.h"

#include <cmath>

#include "engine/engine.h"
#include "vehicle/vehicle.h"

namespace platform {

void TrailingCamera::Describe(TypeBuilder<TrailingCamera>& t) {
    t.Field("distance", &TrailingCamera::distance)
        .Field("height", &TrailingCamera::height)
        .Field("smoothing", &TrailingCamera::smoothing);
}

// Forgetting the vehicle makes the next late frame see a change and jump.
void TrailingCamera::OnEnabled() {
    followed_.reset();
}

void TrailingCamera::OnLateFrame() {
    Vehicle* vehicle = Vehicle::ActivePlayerVehicle(engine());
    if (!vehicle) return;
    const Transform& bus = vehicle->object().transform();
    const bool jump = followed_.lock().get() != vehicle;
    if (jump) followed_ = vehicle->Self<Vehicle>();

    // A bus pointing straight up or down has no heading over the ground: keep the last one.
    const glm::vec3 forward = bus.forward();
    const glm::vec3 flat(forward.x, 0, forward.z);
    if (glm::length(flat) > 1e-3f) heading_ = glm::normalize(flat);

    const glm::vec3 target = bus.position();
    const glm::vec3 place = target - heading_ * distance + glm::vec3(0, height, 0);
    Transform& camera = object().transform();
    // With smoothing 4 and a frame of 0.1 s the share is 1 - exp(-0.4), about 0.33. The
    // exponential makes two half-length frames close as much of a still gap as one whole frame.
    const double share = (jump || smoothing <= 0) ? 1.0 : 1.0 - std::exp(-smoothing * engine().deltaTime());
    camera.SetPosition(camera.position() + (place - camera.position()) * static_cast<float>(share));
    camera.FacePoint(target);
}

}  // namespace platform
