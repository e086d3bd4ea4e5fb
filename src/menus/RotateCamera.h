#pragma once
// The showroom's drag control. While the player holds the touch area, each physics step applies
// the pointer's movement since the step before, times `speed`, to the target: moving it along its
// own axes, adding to its scale and turning it, as the flags select. The target may also spin
// slowly about the world's up axis on its own; near and far move the camera along its own z.
// The garage's target is the pivot the showroom camera hangs from, so a drag swings the camera
// round the bus on the stand.

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/type_registry.h"

class RotateCamera : public platform::Component {
public:
    // Moved along its local z by MoveNear and MoveFar.
    platform::ObjectRef Camera;
    int CamNearPos = 0;
    int CamFarPos = 0;
    // The idle spin: -speed degrees about the world's y axis every physics step.
    bool selfRot = false;
    platform::ObjectRef targetObject;
    // Which of the pointer's movements (x, y, in screen pixels) are applied.
    bool horizontal = false;
    bool vertical = false;
    bool toMove = false;
    bool movementX = false;
    bool movementY = false;
    bool movementZ = false;
    bool toScale = false;
    bool scaleUniform = false;
    bool scaleX = false;
    bool scaleY = false;
    bool scaleZ = false;
    bool toRotate = false;
    bool rotateX = false;
    bool rotateY = false;
    bool rotateZ = false;
    // Turns about the world's axes; otherwise about the target's own.
    bool globalRotation = false;
    // Pixels to degrees, distance or scale; also the idle spin in degrees per step.
    float speed = 0.1f;

    // The touch area's press: starts following from where the pointer is now, so nothing jumps.
    void TouchpadActivate();
    void TouchpadDeactivate();
    void ResetMousePosition();
    void stopSelfRot();
    void ContinueSelfRot();
    // Tween the camera's local z to CamNearPos or CamFarPos over a second.
    void MoveNear();
    void MoveFar();

    static void Describe(platform::TypeBuilder<RotateCamera>& t);

protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

private:
    void Move(platform::SceneObject& target, const glm::vec2& delta) const;
    void Scale(platform::SceneObject& target, const glm::vec2& delta) const;
    void Rotate(platform::SceneObject& target, const glm::vec2& delta) const;
    // Calls apply with each applied movement times speed: the horizontal one, then the vertical.
    template <typename F>
    void ForEachAmount(const glm::vec2& delta, F&& apply) const {
        if (horizontal) apply(delta.x * speed);
        if (vertical) apply(delta.y * speed);
    }

    glm::vec2 currentMousePosition{0.0f};
    glm::vec2 mouseDeltaPosition{0.0f};
    glm::vec2 lastMousePosition{0.0f};
    bool istouchpadactive = false;
};
