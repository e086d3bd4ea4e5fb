/*
 * Takes a passenger over on trigger entry, starts its move once, then turns it toward NextPos on
 * each frame.
 */
#include "level_objects/DropPassengerScript.h"

#include "animation/tween.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "level_objects/passenger_take_over.h"

namespace {

constexpr double kMoveSeconds = 10;

}  // namespace

void DropPassengerScript::Describe(platform::TypeBuilder<DropPassengerScript>& t) {
    t.Field("NextPos", &DropPassengerScript::NextPos)
        .Field("Rot", &DropPassengerScript::Rot)
        .Field("Passenger", &DropPassengerScript::Passenger)
        .Field("triggered", &DropPassengerScript::triggered);
}

void DropPassengerScript::OnTriggerEntry(platform::Collider& other) {
    if (!TakeOverPassenger(other, "DropPassenger", Passenger)) return;
    // Raised only after the take-over has succeeded, because OnFrame dereferences Passenger
    // whenever this flag is up.
    triggered = true;
    platform::SceneObject& passenger = *Passenger;
    platform::MovePosition(passenger, NextPos->transform().position(), kMoveSeconds);
    engine().log().Write("Passemger");
    engine().log().Write(passenger.name());
}

void DropPassengerScript::OnFrame() {
    // NextPos is read afresh here, so the facing follows it if it moves, while the move above was
    // given the position at entry.
    if (triggered) Passenger->transform().FacePoint(NextPos->transform().position());
}
