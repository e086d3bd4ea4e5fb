#include "animation/tween.h"

#include <algorithm>
#include <cstring>

#include "animation/easing.h"
#include "animation/float_lanes.h"
#include "animation/turn_point.h"
#include "base/error.h"

namespace platform {

namespace {

glm::vec3 OnAxis(Axis axis, float value) {
    glm::vec3 v(0.0f);
    v[static_cast<int>(axis)] = value;
    return v;
}

using Lanes = FloatLanes;

[[gnu::always_inline]] inline Lanes In(const glm::vec4& v) {
    Lanes l;
    std::memcpy(&l, &v, sizeof l);
    return l;
}

// glm::vec3(m * glm::vec4(v, 1)), four rows at a time, the columns added as glm adds them.
[[gnu::always_inline]] inline Lanes TimesPoint(const glm::mat4& m, Lanes v) {
    static_assert(sizeof(glm::mat4) == 4 * sizeof(Lanes));
    Lanes c0, c1, c2, c3;
    std::memcpy(&c0, &m[0], sizeof c0);
    std::memcpy(&c1, &m[1], sizeof c1);
    std::memcpy(&c2, &m[2], sizeof c2);
    std::memcpy(&c3, &m[3], sizeof c3);
    return (c0 * v[0] + c1 * v[1]) + (c2 * v[2] + c3);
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
    t.position.from =
        glm::vec4(local ? object.transform().localPosition() : object.transform().position(), 0);
    t.position.to = glm::vec4(to, 0);
    t.axis = only ? static_cast<std::int8_t>(*only) : kAllAxes;
    return HandleOf(t);
}

TweenHandle Tweens::StartTurn(SceneObject& object, Coordinates coordinates, glm::quat to, double seconds) {
    const bool local = coordinates == Coordinates::Local;
    Tween& t = Begin(object, local ? Channel::LocalRotation : Channel::Rotation, seconds);
    t.turn =
        ShortArc::Between(local ? object.transform().localRotation() : object.transform().rotation(), to);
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
    tickets_[ticket].alive = object.weak_from_this();
    t.object = &object;
    t.startTime = engine_.time();
    t.seconds = seconds > 0 ? seconds : 0;  // also catches NaN
    t.perSecond = t.seconds > 0 ? 1 / t.seconds : 0;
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
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [this](const Tween& t) { return ObjectStays(t); }));
}

void Tweens::OnObjectLeaving(SceneObject&) {
    sweepDue_ = true;
}

void Tweens::SweepIfDue() {
    if (!sweepDue_) return;
    sweepDue_ = false;
    for (Tween& t : tweens_)
        if (t.object && !ObjectStays(t)) End(t);  // dropped: no last write, no callback
}

void Tweens::Advance(double) {
    SweepIfDue();
    // Progress is read from the engine's clock, as waits are, so a tween and a wait of the same
    // length started together end in the same frame.
    const double now = engine_.time();
    // Tweens started by completion callbacks take their first step in the next frame.
    const std::size_t due = tweens_.size();
    // Only a completion callback can move the list (by starting tweens).
    Tween* list = tweens_.data();
    for (std::size_t i = 0; i < due; ++i) {
        Tween& t = list[i];
        if (!t.object) continue;
        const double elapsed = now - t.startTime;
        if (elapsed + Engine::kTimeSlack >= t.seconds) {
            Write(t, true, 1.0f);
            Finish(t);
            list = tweens_.data();
            continue;
        }
        // A tween started in this frame has not moved yet: writing its start value would undo what
        // the tweens started before it wrote this frame (a turn started every frame would hold still).
        if (elapsed <= 0) continue;
        Write(t, false, static_cast<float>(kDefaultEase(elapsed * t.perSecond)));
    }
    Pack();
}

void Tweens::Pack() {
    // Packing moves every tween after the first gap, so it waits until the gaps are a fair share.
    if (gaps_ * 8 < tweens_.size()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (!tweens_[i].object) continue;
        if (kept != i) {
            tweens_[kept] = tweens_[i];
            tickets_[tweens_[kept].ticket].index = static_cast<std::uint32_t>(kept);
        }
        ++kept;
    }
    tweens_.resize(kept);
    gaps_ = 0;
}

[[gnu::always_inline]] inline void Tweens::Write(const Tween& t, bool atEnd, float eased) const {
    Transform& transform = t.object->transform();
    switch (t.channel) {
        case Channel::Position:
        case Channel::LocalPosition: {
            const bool local = t.channel == Channel::LocalPosition;
            // glm::mix, a component to a lane (the fourth is not kept).
            Lanes value = In(t.position.to);
            if (!atEnd) value = In(t.position.from) * (1.0f - eased) + value * eased;
            if (t.axis != kAllAxes) {
                // The other axes as they are; picked, not indexed, which keeps it all in registers.
                const glm::vec3 whole = local ? transform.localPosition() : transform.position();
                value = Lanes{t.axis == 0 ? value[0] : whole.x, t.axis == 1 ? value[1] : whole.y,
                              t.axis == 2 ? value[2] : whole.z, 0.0f};
            }
            // SetPosition's own product, done four rows at a time.
            if (!local) value = TimesPoint(transform.parentInverseMatrix(), value);
            transform.SetLocalPosition({value[0], value[1], value[2]});
            break;
        }
        case Channel::Rotation:
            if (atEnd)
                transform.SetRotation(t.turn.end());
            else
                transform.SetNormalizedLocalRotation(turn_point::LocalUnder(
                    transform.parentInverseRotation(), turn_point::Along(t.turn, eased)));
            break;
        case Channel::LocalRotation:
            atEnd
                ? transform.SetLocalRotation(t.turn.end())
                : transform.SetNormalizedLocalRotation(turn_point::LocalOf(turn_point::Along(t.turn, eased)));
            break;
    }
}

void Tweens::Finish(Tween& t) {
    // The callback may start tweens, which can move this one and reuse its ticket: both are read
    // before it runs, and not after.
    Ticket ticket = std::move(tickets_[t.ticket]);
    const SceneObject& object = *t.object;
    End(t);
    if (ticket.onComplete) RunCallback(ticket, object);
    // It may also have made objects leave, whose tweens must not write again.
    SweepIfDue();
}

void Tweens::End(Tween& t) {
    t.object = nullptr;
    ++gaps_;
    Ticket& k = tickets_[t.ticket];
    k.index = kEnded;
    ++k.generation;
    k.alive.reset();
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
