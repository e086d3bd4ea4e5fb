#include "level_objects/MovePassenger.h"

#include "animation/tween.h"
#include "base/error.h"
#include "engine/scene_object.h"
#include "level_objects/MovePeople.h"
#include "level_objects/passenger_take_over.h"

namespace {

constexpr double kMoveSeconds = 4;

}  // namespace

void MovePassenger::Describe(platform::TypeBuilder<MovePassenger>& t) {
    t.Field("NextPos", &MovePassenger::NextPos)
        .Field("Rot", &MovePassenger::Rot)
        .Field("setRot", &MovePassenger::setRot)
        .Field("Passenger", &MovePassenger::Passenger)
        .Field("triggered", &MovePassenger::triggered);
}

void MovePassenger::OnTriggerEntry(platform::Collider& other) {
    if (!TakeOverPassenger(other, "Passenger", Passenger)) return;
    triggered = true;
    platform::SceneObject& passenger = *Passenger;
    MovePeople* walker = passenger.GetInParents<MovePeople>();
    if (!walker) throw platform::GameError("no MovePeople component on " + passenger.path() + " or above it");
    // Only the flag: a wait or a move the walker has started runs on.
    walker->SetEnabled(false);
    platform::MovePosition(passenger, NextPos->transform().position(), kMoveSeconds);
    platform::Rotate(passenger, Rot, kMoveSeconds);
}

void MovePassenger::OnFrame() {
    if (!triggered) return;
    if (setRot) {
        Passenger->transform().FacePoint(NextPos->transform().position());
    } else {
        // A fresh turn every frame, none stopped: each runs its 4 seconds alongside the others.
        platform::Rotate(*Passenger, Rot, kMoveSeconds);
    }
}
