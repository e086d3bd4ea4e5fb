/*
 * Runs the passenger's walk as one routine started on the first frame: wait, animate, face the
 * destination, move.
 */
#include "level_objects/MovePeople.h"

#include "animation/tween.h"
#include "engine/scene_object.h"

namespace {

constexpr double kWalkSeconds = 5;
// Play finds the state by this name, so it has to match a state of the passenger's animator.
constexpr const char* kWalkState = "Take 001";

}  // namespace

void MovePeople::Describe(platform::TypeBuilder<MovePeople>& t) {
    t.Field("Anim", &MovePeople::Anim)
        .Field("destination", &MovePeople::destination)
        .Field("rot", &MovePeople::rot)
        .Field("delay", &MovePeople::delay);
}

void MovePeople::OnFirstFrame() {
    StartRoutine(waitToMove());
}

platform::Routine MovePeople::waitToMove() {
    co_await platform::Wait(delay);
    platform::SceneObject& self = object();
    Anim = platform::ComponentRef<platform::Animator>(
        self.Require<platform::Animator>().Self<platform::Animator>(), Anim.label());
    Anim->Play(kWalkState);
    // Read once, after the wait: a destination that moves during the delay is still honoured, one
    // that moves later is not.
    const glm::vec3 to = destination->transform().position();
    self.transform().FacePoint(to);
    // The facing is set once: the passenger does not turn while it walks.
    platform::MovePosition(self, to, kWalkSeconds);
}
