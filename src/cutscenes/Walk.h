#pragma once
// A ticket person of the intro cutscene. The cutscene enables it when its last shot is over; from
// its first frame it waits, walks to `DesPoint1` and pays the level's ticket price into the coin
// balance, stands a while, then walks on to `Despoint2`. The person marked `islast` then starts
// the cutscene's hand-over to driving.

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

class Walk : public platform::Component {
public:
    platform::TemplateRef CurrencyCanvas;  // the pop-up copied once when the person pays
    float delay1 = 0;                      // seconds from the first frame to the first walk
    float delay2 = 0;     // seconds from the start of the walk to DesPoint1 (3 s long) to the payment
    float delay3 = 0;     // seconds standing after the payment
    float delay4 = 0;     // seconds from the start of the walk to Despoint2 (5 s long) to the end
    bool islast = false;  // this person's end hands the cutscene over to driving
    platform::ObjectRef DesPoint1;  // where the person walks first and pays
    platform::ObjectRef Despoint2;  // where the person walks after paying, facing its rotation

    static void Describe(platform::TypeBuilder<Walk>& t);

protected:
    // Takes the person's own animator and starts the walk.
    void OnFirstFrame() override;

private:
    // The ticket money of the level into the balance, and the balance onto the coin display.
    void Pay();

    platform::Routine walk();

    platform::ComponentRef<platform::Animator> animator;  // the own object's, from the first frame
    glm::vec3 rot{0, 90, 0};                              // read by no operation
};
