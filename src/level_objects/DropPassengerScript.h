#pragma once
// A trigger volume on the way of the passengers who get off: a passenger that reaches it is moved
// on to `NextPos` in 10 seconds, and the passenger taken over last faces `NextPos` every frame.

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/type_registry.h"
#include "physics/collider.h"

class DropPassengerScript : public platform::Component {
public:
    platform::ObjectRef NextPos;  // where the passenger is moved and what it faces
    glm::vec3 Rot{0, 0, 0};       // read by no operation

    static void Describe(platform::TypeBuilder<DropPassengerScript>& t);

protected:
    // A collider tagged "DropPassenger" hands its passenger over.
    void OnTriggerEntry(platform::Collider& other) override;
    // Keeps the passenger taken over last facing NextPos.
    void OnFrame() override;

private:
    platform::ObjectRef Passenger;  // the passenger taken over last
    bool triggered = false;         // set by the first take-over, never cleared
};
