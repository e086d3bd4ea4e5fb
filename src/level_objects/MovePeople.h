#pragma once
// A waiting passenger's walk: enabled by the pick-up, it waits `delay` seconds, starts the walking
// animation, faces `destination` once and moves there in 5 seconds.

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

class MovePeople : public platform::Component {
public:
    platform::ComponentRef<platform::Animator> Anim;  // taken from the own object when the walk starts
    platform::ObjectRef destination;                  // where the passenger walks
    glm::vec3 rot{0, 0, 0};                           // read by no operation
    float delay = 0;  // seconds between the first frame and the start of the walk

    static void Describe(platform::TypeBuilder<MovePeople>& t);

protected:
    void OnFirstFrame() override;

private:
    platform::Routine waitToMove();
};
