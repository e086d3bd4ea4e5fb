/*
 * Turns pointer travel into changes of the target's pose, sampled once per physics step while the
 * touch area is held. TouchpadActivate sets the starting point, and OnPhysicsStep takes the
 * difference from the last sample and passes it to Move, Scale and Rotate as their flags allow.
 * Each of these walks its three axis flags and lets ForEachAmount supply the scaled amounts. The
 * idle spin is independent of the touch and is added in the same step.
 */
#include "menus/RotateCamera.h"

#include <array>

#include "animation/tween.h"
#include "base/error.h"
#include "engine/engine.h"
#include "engine/scene_object.h"

namespace {

constexpr double kCameraMoveSeconds = 1;
// In x, y, z order, the same order as the flag arrays below, so one index selects both the flag
// and its axis.
const std::array<glm::vec3, 3> kAxes = {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)};

}  // namespace

void RotateCamera::Describe(platform::TypeBuilder<RotateCamera>& t) {
    t.Field("Camera", &RotateCamera::Camera)
        .Field("CamNearPos", &RotateCamera::CamNearPos)
        .Field("CamFarPos", &RotateCamera::CamFarPos)
        .Field("selfRot", &RotateCamera::selfRot)
        .Field("targetObject", &RotateCamera::targetObject)
        .Field("horizontal", &RotateCamera::horizontal)
        .Field("vertical", &RotateCamera::vertical)
        .Field("toMove", &RotateCamera::toMove)
        .Field("movementX", &RotateCamera::movementX)
        .Field("movementY", &RotateCamera::movementY)
        .Field("movementZ", &RotateCamera::movementZ)
        .Field("toScale", &RotateCamera::toScale)
        .Field("scaleUniform", &RotateCamera::scaleUniform)
        .Field("scaleX", &RotateCamera::scaleX)
        .Field("scaleY", &RotateCamera::scaleY)
        .Field("scaleZ", &RotateCamera::scaleZ)
        .Field("toRotate", &RotateCamera::toRotate)
        .Field("rotateX", &RotateCamera::rotateX)
        .Field("rotateY", &RotateCamera::rotateY)
        .Field("rotateZ", &RotateCamera::rotateZ)
        .Field("globalRotation", &RotateCamera::globalRotation)
        .Field("speed", &RotateCamera::speed)
        .Operation("TouchpadActivate", &RotateCamera::TouchpadActivate)
        .Operation("TouchpadDeactivate", &RotateCamera::TouchpadDeactivate)
        .Operation("ResetMousePosition", &RotateCamera::ResetMousePosition)
        .Operation("stopSelfRot", &RotateCamera::stopSelfRot)
        .Operation("ContinueSelfRot", &RotateCamera::ContinueSelfRot)
        .Operation("MoveNear", &RotateCamera::MoveNear)
        .Operation("MoveFar", &RotateCamera::MoveFar);
}

void RotateCamera::TouchpadActivate() {
    // Without this, travel between two presses would count as a drag: released at x 100 and
    // pressed again at x 400, the target would jump by 300 pixels' worth.
    ResetMousePosition();
    istouchpadactive = true;
}

void RotateCamera::TouchpadDeactivate() {
    istouchpadactive = false;
}

void RotateCamera::ResetMousePosition() {
    currentMousePosition = engine().pointerPosition();
    lastMousePosition = currentMousePosition;
    mouseDeltaPosition = glm::vec2(0.0f);
}

void RotateCamera::stopSelfRot() {
    selfRot = false;
}

void RotateCamera::ContinueSelfRot() {
    selfRot = true;
}

void RotateCamera::MoveNear() {
    // The end value is a fixed local z, not an offset, so repeated calls finish at the same place.
    platform::MoveLocalPositionAxis(*Camera, platform::Axis::Z, static_cast<float>(CamNearPos),
                                    kCameraMoveSeconds);
}

void RotateCamera::MoveFar() {
    platform::MoveLocalPositionAxis(*Camera, platform::Axis::Z, static_cast<float>(CamFarPos),
                                    kCameraMoveSeconds);
}

void RotateCamera::OnFirstFrame() {
    ResetMousePosition();
}

void RotateCamera::OnPhysicsStep() {
    // The target is required only when something is about to use it; with no spin and no touch an
    // empty reference is tolerated.
    if (!targetObject && (selfRot || istouchpadactive)) {
        // Said once: the control would say it every step.
        SetEnabled(false);
        throw platform::GameError("RotateCamera.targetObject names no object: the showroom stops");
    }
    // The angle is per step and not scaled by time, so the rate follows the physics rate: 0.1 at
    // 50 steps a second is 5 degrees a second.
    if (selfRot) targetObject->transform().TurnAbout(kAxes[1], -speed, platform::Space::World);
    if (!istouchpadactive) return;
    currentMousePosition = engine().pointerPosition();
    mouseDeltaPosition = currentMousePosition - lastMousePosition;
    platform::SceneObject& target = *targetObject;
    // Moving comes before turning, so movement along the target's own axes uses the orientation it
    // had before this step's drag rotation.
    if (toMove) Move(target, mouseDeltaPosition);
    if (toScale) Scale(target, mouseDeltaPosition);
    if (toRotate) Rotate(target, mouseDeltaPosition);
    // Makes the next step measure from here. A pointer going from x 100 to 110 gives a delta of
    // 10, or an amount of 1 at speed 0.1; without this line the same 10 pixels would be applied
    // again.
    lastMousePosition = currentMousePosition;
}

// Every enabled axis receives every enabled pointer movement. With horizontal and vertical both
// on, a delta of (10, -10) moves an axis forward and back by the same amount, a net of nothing.
void RotateCamera::Move(platform::SceneObject& target, const glm::vec2& delta) const {
    const std::array<bool, 3> axes = {movementX, movementY, movementZ};
    for (std::size_t a = 0; a < axes.size(); ++a) {
        if (!axes[a]) continue;
        ForEachAmount(
            delta, [&](float amount) { target.transform().Move(kAxes[a] * amount, platform::Space::Self); });
    }
}

void RotateCamera::Scale(platform::SceneObject& target, const glm::vec2& delta) const {
    platform::Transform& pose = target.transform();
    // Uniform scaling takes precedence: the per-axis flags are ignored while it is set. An amount
    // of 0.5 takes a scale of (1, 1, 1) to (1.5, 1.5, 1.5).
    if (scaleUniform) {
        ForEachAmount(delta,
                      [&](float amount) { pose.SetLocalScale(pose.localScale() + glm::vec3(amount)); });
        return;
    }
    const std::array<bool, 3> axes = {scaleX, scaleY, scaleZ};
    for (std::size_t a = 0; a < axes.size(); ++a) {
        if (!axes[a]) continue;
        // The scale is read afresh in each call, so the vertical amount adds to the result of the
        // horizontal one.
        ForEachAmount(delta,
                      [&](float amount) { pose.SetLocalScale(pose.localScale() + kAxes[a] * amount); });
    }
}

// The turns are applied one after another, x then y then z. In the target's own space each turn
// also tilts the axes used by the later ones, so the order affects the result.
void RotateCamera::Rotate(platform::SceneObject& target, const glm::vec2& delta) const {
    const platform::Space space = globalRotation ? platform::Space::World : platform::Space::Self;
    const std::array<bool, 3> axes = {rotateX, rotateY, rotateZ};
    for (std::size_t a = 0; a < axes.size(); ++a) {
        if (!axes[a]) continue;
        ForEachAmount(delta, [&](float amount) { target.transform().TurnAbout(kAxes[a], amount, space); });
    }
}
