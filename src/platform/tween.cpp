/*
 * Moves and turns scene objects over time. Starting a tween takes a slot and a place at the end of
 * the running order; Advance steps the tweens in that order, writes their poses and frees the
 * slots of those that ended. A handle names a slot together with its generation, so it finds
 * nothing once its tween is over, even when the slot is in use again. Completion callbacks may
 * start tweens in the middle of Advance, so no reference to a slot is used after one has run.
 */
#include "platform/tween.h"

#include <algorithm>

#include "platform/easing.h"
#include "platform/error.h"

namespace platform {

namespace {

// The two other components stay 0 and are not used, as Write copies only the tween's own axis.
// Index 1 with the value 5 gives (0, 5, 0).
glm::vec3 OnAxis(Axis axis, float value) {
    glm::vec3 v(0.0f);
    v[static_cast<int>(axis)] = value;
    return v;
}

}  // namespace

TweenHandle MovePosition(SceneObject& object, glm::vec3 to, double seconds) {
    return Tweens::Of(object.engine())
        .StartMove(object, Tweens::Coordinates::World, to, std::nullopt, seconds);
}

TweenHandle MoveLocalPosition(SceneObject& object, glm::vec3 to, double seconds) {
    return Tweens::Of(object.engine())
        .StartMove(object, Tweens::Coordinates::Local, to, std::nullopt, seconds);
}

TweenHandle MovePositionAxis(SceneObject& object, Axis axis, float to, double seconds) {
    return Tweens::Of(object.engine())
        .StartMove(object, Tweens::Coordinates::World, OnAxis(axis, to), axis, seconds);
}

TweenHandle MoveLocalPositionAxis(SceneObject& object, Axis axis, float to, double seconds) {
    return Tweens::Of(object.engine())
        .StartMove(object, Tweens::Coordinates::Local, OnAxis(axis, to), axis, seconds);
}

// The angles become a rotation at once, so whole turns are lost: from 0 to 270 degrees about one
// axis, the object turns 90 degrees the other way.
TweenHandle Rotate(SceneObject& object, glm::vec3 euler_degrees, double seconds) {
    return Tweens::Of(object.engine())
        .StartTurn(object, Tweens::Coordinates::World, QuatFromEuler(euler_degrees), seconds);
}

TweenHandle RotateLocal(SceneObject& object, glm::vec3 euler_degrees, double seconds) {
    return Tweens::Of(object.engine())
        .StartTurn(object, Tweens::Coordinates::Local, QuatFromEuler(euler_degrees), seconds);
}

// Replaces a callback set before. If the tween is already over, fn is dropped and not called.
TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
    if (tweens_)
        if (Tweens::Tween* t = tweens_->Find(slot_, generation_)) t->onComplete = std::move(fn);
    return *this;
}

bool TweenHandle::active() const {
    return tweens_ && tweens_->Find(slot_, generation_);
}

Tweens& Tweens::Of(Engine& engine) {
    if (Tweens* t = engine.service<Tweens>()) return *t;
    throw GameError("this engine runs no tween service");
}

TweenHandle Tweens::StartMove(SceneObject& object, Coordinates coordinates, glm::vec3 to,
                              std::optional<Axis> only, double seconds) {
    const bool local = coordinates == Coordinates::Local;
    const std::uint32_t slot = Begin(object, local ? Channel::LocalPosition : Channel::Position, seconds);
    // Taken only after Begin, which may add a slot and so move the others.
    Tween& t = slots_[slot];
    // The start is read now, not at the first step, so what else moves the object later does not
    // bend the path of the axes being tweened.
    t.fromPosition = local ? object.transform().localPosition() : object.transform().position();
    t.toPosition = to;
    t.axis = only ? static_cast<std::int8_t>(*only) : kAllAxes;
    return HandleOf(slot);
}

TweenHandle Tweens::StartTurn(SceneObject& object, Coordinates coordinates, glm::quat to, double seconds) {
    const bool local = coordinates == Coordinates::Local;
    const std::uint32_t slot = Begin(object, local ? Channel::LocalRotation : Channel::Rotation, seconds);
    Tween& t = slots_[slot];
    t.fromRotation = local ? object.transform().localRotation() : object.transform().rotation();
    t.toRotation = to;
    return HandleOf(slot);
}

std::uint32_t Tweens::Begin(SceneObject& object, Channel channel, double seconds) {
    // Checked before a slot is taken, so a refused start leaves nothing behind.
    if (object.hasLeft()) throw GameError("cannot tween " + object.path() + ": it has left the scene");
    std::uint32_t slot;
    if (free_.empty()) {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        // A used slot keeps the generation that Release gave it, which tells its new tween from
        // the old one.
        slot = free_.back();
        free_.pop_back();
    }
    Tween& t = slots_[slot];
    t.object = &object;
    // A weak pointer, so a running tween does not keep its object in existence.
    t.alive = object.weak_from_this();
    t.startTime = engine_.time();
    t.seconds = seconds > 0 ? seconds : 0;  // also catches NaN
    t.channel = channel;
    t.axis = kAllAxes;
    t.running = true;
    order_.push_back(slot);
    return slot;
}

Tweens::Tween* Tweens::Find(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= slots_.size()) return nullptr;
    Tween& t = slots_[slot];
    return t.generation == generation && t.running && ObjectStays(t) ? &t : nullptr;
}

// Counted rather than read from the size of the order, which still holds tweens whose object has
// left until the next Advance.
std::size_t Tweens::running() const {
    return static_cast<std::size_t>(std::count_if(order_.begin(), order_.end(), [this](std::uint32_t slot) {
        const Tween& t = slots_[slot];
        return t.running && ObjectStays(t);
    }));
}

void Tweens::Advance(double) {
    // Progress is read from the engine's clock, as waits are, so a tween and a wait of the same
    // length started together end in the same frame.
    const double now = engine_.time();
    // Tweens started by completion callbacks take their first step in the next frame.
    const std::size_t due = order_.size();
    // Slots that go on are moved to the front in place. If the order is 4, 7, 2 and 7 ends, it
    // becomes 4, 2, 2 and the erase takes out the last of the three. Tweens added by callbacks lie
    // beyond due and are kept.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < due; ++i) {
        const std::uint32_t slot = order_[i];
        if (Step(slot, now))
            order_[kept++] = slot;
        else
            Release(slot);
    }
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(kept),
                 order_.begin() + static_cast<std::ptrdiff_t>(due));
}

bool Tweens::Step(std::uint32_t slot, double now) {
    const Tween& t = slots_[slot];
    // A tween whose object has left ends here without its completion callback.
    if (!t.running || !ObjectStays(t)) return false;
    const double elapsed = now - t.startTime;
    const bool atEnd = elapsed + Engine::kTimeSlack >= t.seconds;
    // A tween of 0 seconds is at its end in its first step, so the division by 0 is not reached.
    Write(t, atEnd, atEnd ? 1.0f : static_cast<float>(kDefaultEase(elapsed / t.seconds)));
    if (!atEnd) return true;
    // Comes after Write, so the callback sees the object in its final pose. The reference t must
    // not be read from here on.
    Complete(slot);
    return false;
}

void Tweens::Write(const Tween& t, bool at_end, float eased) {
    Transform& transform = t.object->transform();
    switch (t.channel) {
        case Channel::Position:
        case Channel::LocalPosition: {
            const bool local = t.channel == Channel::LocalPosition;
            // The end takes the target itself rather than a blend, so no rounding is left in the
            // final position.
            glm::vec3 value = at_end ? t.toPosition : glm::mix(t.fromPosition, t.toPosition, eased);
            if (t.axis != kAllAxes) {
                // The other two axes are read afresh at each step, so game code or a second tween
                // can move the object along them at the same time.
                glm::vec3 whole = local ? transform.localPosition() : transform.position();
                whole[t.axis] = value[t.axis];
                value = whole;
            }
            local ? transform.SetLocalPosition(value) : transform.SetPosition(value);
            break;
        }
        case Channel::Rotation:
        case Channel::LocalRotation: {
            // glm::slerp turns along the shorter of the two arcs between the rotations.
            const glm::quat value = at_end ? t.toRotation : glm::slerp(t.fromRotation, t.toRotation, eased);
            t.channel == Channel::LocalRotation ? transform.SetLocalRotation(value)
                                                : transform.SetRotation(value);
            break;
        }
    }
}

void Tweens::Complete(std::uint32_t slot) {
    Tween& t = slots_[slot];
    // Cleared before the callback runs, so the tween's own handle is no longer active inside it.
    // The slot is freed only after Step returns, so a tween started by the callback cannot take
    // it.
    t.running = false;
    if (!t.onComplete) return;
    // The callback may start tweens, which can move the slots: nothing of this one is read after it.
    const std::function<void()> fn = std::move(t.onComplete);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
    t.onComplete = nullptr;
    const SceneObject& object = *t.object;
    engine_.Guard(nullptr, "tween completion callback", [&] {
        try {
            fn();
        } catch (const std::exception& e) {
            throw GameError(object.path() + ": " + e.what());
        }
    });
}

// Raising the generation cuts off old handles: one made for slot 3 at generation 5 no longer
// matches when the slot is at 6. Clearing the callback also lets go of what it captured, for
// tweens that never completed too.
void Tweens::Release(std::uint32_t slot) {
    Tween& t = slots_[slot];
    t.running = false;
    t.object = nullptr;
    t.alive.reset();
    t.onComplete = nullptr;
    ++t.generation;
    free_.push_back(slot);
}

}  // namespace platform
