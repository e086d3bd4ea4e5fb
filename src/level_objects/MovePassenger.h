#pragma once
// A trigger volume on the passengers' way to the bus: a passenger that reaches it stops its own
// walk and is moved to `NextPos` and turned to `Rot` in 4 seconds; from then on the passenger taken
// over last is kept facing `NextPos` every frame, or turned toward `Rot` afresh every frame.

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/type_registry.h"
#include "physics/collider.h"

class MovePassenger : public platform::Component {
public:
    platform::ObjectRef NextPos;  // where the passenger is moved, and faced while setRot is set
    glm::vec3 Rot{0, 0, 0};       // the world rotation (Euler degrees) the passenger is turned to
    // After the take-over: true keeps the passenger facing NextPos every frame; false starts a new
    // 4-second turn toward Rot every frame.
    bool setRot = false;

    static void Describe(platform::TypeBuilder<MovePassenger>& t);

protected:
    // A collider tagged "Passenger" hands its passenger over.
    void OnTriggerEntry(platform::Collider& other) override;
    // Keeps the passenger taken over last facing NextPos, or turning toward Rot.
    void OnFrame() override;

private:
    platform::ObjectRef Passenger;  // the passenger taken over last
    bool triggered = false;         // set by the first take-over, never cleared
};
