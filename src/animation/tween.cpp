#include "animation/tween.h"

#include <algorithm>

#include "animation/easing.h"
#include "base/error.h"

namespace platform {

namespace {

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

TweenHandle Rotate(SceneObject& object, glm::vec3 euler_degrees, double seconds) {
    return Tweens::Of(object.engine())
        .StartTurn(object, Tweens::Coordinates::World, QuatFromEuler(euler_degrees), seconds);
}

TweenHandle RotateLocal(SceneObject& object, glm::vec3 euler_degrees, double seconds) {
    return Tweens::Of(object.engine())
        .StartTurn(object, Tweens::Coordinates::Local, QuatFromEuler(euler_degrees), seconds);
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
    if (tweens_)
        if (Tweens::Ticket* t = tweens_->Find(ticket_, generation_)) {
            t->onComplete = std::move(fn);
            t->owner.reset();
            t->owned = false;
        }
    return *this;
}

TweenHandle TweenHandle::OnComplete(const Component& owner, std::function<void()> fn) const {
    if (tweens_)
        if (Tweens::Ticket* t = tweens_->Find(ticket_, generation_)) {
            t->onComplete = std::move(fn);
            t->owner = owner.weak_from_this();
            t->owned = true;
        }
    return *this;
}

bool TweenHandle::active() const {
    return tweens_ && tweens_->Find(ticket_, generation_);
}

Tweens& Tweens::Of(Engine& engine) {
    if (Tweens* t = engine.service<Tweens>()) return *t;
    throw GameError("this engine runs no tween service");
}

TweenHandle Tweens::StartMove(SceneObject& object, Coordinates coordinates, glm::vec3 to,
                              std::optional<Axis> only, double seconds) {
    const bool local = coordinates == Coordinates::Local;
    Tween& t = Begin(object, local ? Channel::LocalPosition : Channel::Position, seconds);
    t.position.from = local ? object.transform().localPosition() : object.transform().position();
    t.position.to = to;
    t.axis = only ? static_cast<std::int8_t>(*only) : kAllAxes;
    return HandleOf(t);
}

TweenHandle Tweens::StartTurn(SceneObject& object, Coordinates coordinates, glm::quat to, double seconds) {
    const bool local = coordinates == Coordinates::Local;
    Tween& t = Begin(object, local ? Channel::LocalRotation : Channel::Rotation, seconds);
    t.rotation.from = local ? object.transform().localRotation() : object.transform().rotation();
    t.rotation.to = to;
    return HandleOf(t);
}

Tweens::Tween& Tweens::Begin(SceneObject& object, Channel channel, double seconds) {
    if (object.hasLeft()) throw GameError("cannot tween " + object.path() + ": it has left the scene");
    std::uint32_t ticket;
    if (freeTickets_.empty()) {
        ticket = static_cast<std::uint32_t>(tickets_.size());
        tickets_.emplace_back();
    } else {
        ticket = freeTickets_.back();
        freeTickets_.pop_back();
    }
    tickets_[ticket].index = static_cast<std::uint32_t>(tweens_.size());
    Tween& t = tweens_.emplace_back();
    t.object = &object;
    t.alive = object.weak_from_this();
    t.startTime = engine_.time();
    t.seconds = seconds > 0 ? seconds : 0;  // also catches NaN
    t.ticket = ticket;
    t.channel = channel;
    return t;
}

Tweens::Ticket* Tweens::Find(std::uint32_t ticket, std::uint32_t generation) {
    if (ticket >= tickets_.size()) return nullptr;
    Ticket& k = tickets_[ticket];
    if (k.generation != generation || k.index == kEnded) return nullptr;
    return ObjectStays(tweens_[k.index]) ? &k : nullptr;
}

std::size_t Tweens::running() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), ObjectStays));
}

void Tweens::Advance(double) {
    // Progress is read from the engine's clock, as waits are, so a tween and a wait of the same
    // length started together end in the same frame.
    const double now = engine_.time();
    // Tweens started by completion callbacks take their first step in the next frame.
    const std::size_t due = tweens_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < due; ++i) {
        if (!Step(i, now)) continue;
        if (kept != i) {
            tweens_[kept] = std::move(tweens_[i]);
            tickets_[tweens_[kept].ticket].index = static_cast<std::uint32_t>(kept);
        }
        ++kept;
    }
    tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(kept),
                  tweens_.begin() + static_cast<std::ptrdiff_t>(due));
    for (std::size_t i = kept; i < tweens_.size(); ++i)
        tickets_[tweens_[i].ticket].index = static_cast<std::uint32_t>(i);
}

bool Tweens::Step(std::size_t index, double now) {
    const Tween& t = tweens_[index];
    if (!ObjectStays(t)) {
        End(t);  // dropped: no last write, no callback
        return false;
    }
    const double elapsed = now - t.startTime;
    const bool atEnd = elapsed + Engine::kTimeSlack >= t.seconds;
    // A tween started in this frame has not moved yet: writing its start value would undo what
    // the tweens started before it wrote this frame (a turn started every frame would hold still).
    if (!atEnd && elapsed <= 0) return true;
    Write(t, atEnd, atEnd ? 1.0f : static_cast<float>(kDefaultEase(elapsed / t.seconds)));
    if (!atEnd) return true;
    // The callback may start tweens, which can move this one and reuse its ticket: both are read
    // before it runs, and not after.
    Ticket ticket = std::move(tickets_[t.ticket]);
    const SceneObject& object = *t.object;
    End(t);
    if (ticket.onComplete) RunCallback(ticket, object);
    return false;
}

void Tweens::Write(const Tween& t, bool at_end, float eased) {
    Transform& transform = t.object->transform();
    switch (t.channel) {
        case Channel::Position:
        case Channel::LocalPosition: {
            const bool local = t.channel == Channel::LocalPosition;
            glm::vec3 value = at_end ? t.position.to : glm::mix(t.position.from, t.position.to, eased);
            if (t.axis != kAllAxes) {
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
            const glm::quat value =
                at_end ? t.rotation.to : glm::slerp(t.rotation.from, t.rotation.to, eased);
            t.channel == Channel::LocalRotation ? transform.SetLocalRotation(value)
                                                : transform.SetRotation(value);
            break;
        }
    }
}

void Tweens::End(const Tween& t) {
    Ticket& k = tickets_[t.ticket];
    k.index = kEnded;
    ++k.generation;
    k.onComplete = nullptr;
    k.owner.reset();
    k.owned = false;
    freeTickets_.push_back(t.ticket);
}

void Tweens::RunCallback(Ticket& ticket, const SceneObject& object) {
    const std::shared_ptr<const Component> owner = ticket.owner.lock();
    if (ticket.owned && (!owner || HasLeft(*owner))) return;
    engine_.Guard(owner.get(), "tween completion callback", [&] {
        try {
            ticket.onComplete();
        } catch (const std::exception& e) {
            throw GameError(object.path() + ": " + e.what());
        }
    });
}

}  // namespace platform
