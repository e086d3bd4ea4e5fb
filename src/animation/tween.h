#pragma once
// Tweens: moves and turns of a scene object over a number of seconds of scaled game time, with the
// default easing (easing.h), each started by one call that returns at once. In step 5 of every frame
// each running tween writes its object, in the order the tweens were started, so when several act
// on one object the last started writes last.
//
// A tween reads its start value when it is started and writes exactly its target at its end; its
// completion callback then runs once, in the same step. It runs on whether or not the component
// that started it is enabled or its object is active, and is dropped, without a callback, once its
// object leaves the scene (destroyed, or its scene unloaded).
//
//     platform::MoveLocalPositionAxis(alertMessage->object(), platform::Axis::X, 0, 1);
//     platform::RotateLocal(*Cam, At(rot, p - 1, "rot"), 2).OnComplete(*this, [this, p] { ShotDone(p); });

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "animation/short_arc.h"
#include "engine/engine.h"

namespace platform {

class Tweens;

enum class Axis { X, Y, Z };

// A started tween. It reads as inactive once the tween has ended or has been dropped, even after
// its storage serves a newer tween. Good for the life of the engine that runs the tween.
class TweenHandle {
public:
    TweenHandle() = default;
    // Run fn once when the tween reaches its end, replacing an earlier callback; nothing happens
    // once the handle is inactive.
    TweenHandle OnComplete(std::function<void()> fn) const;
    // The same for a callback of owner's: it is skipped if owner has left the scene by then (so a
    // captured `this` is never followed after its component is gone), and a failure in it is
    // logged under owner's name. A disabled owner, or one on an inactive object, still gets it.
    TweenHandle OnComplete(const Component& owner, std::function<void()> fn) const;
    // Started and not yet at its end, with its object still in the scene.
    bool active() const;

private:
    friend class Tweens;
    TweenHandle(Tweens* tweens, std::uint32_t ticket, std::uint32_t generation)
        : tweens_(tweens), ticket_(ticket), generation_(generation) {}

    Tweens* tweens_ = nullptr;
    std::uint32_t ticket_ = 0;
    std::uint32_t generation_ = 0;
};

// Tween the world position to `to`.
TweenHandle MovePosition(SceneObject& object, glm::vec3 to, double seconds);
// Tween the position relative to the parent to `to`.
TweenHandle MoveLocalPosition(SceneObject& object, glm::vec3 to, double seconds);
// Tween one axis of the world position; the other axes keep whatever else writes them.
TweenHandle MovePositionAxis(SceneObject& object, Axis axis, float to, double seconds);
// Tween one axis of the position relative to the parent.
TweenHandle MoveLocalPositionAxis(SceneObject& object, Axis axis, float to, double seconds);
// Turn the world rotation to the Euler angles, the shortest way from the rotation at the call.
TweenHandle Rotate(SceneObject& object, glm::vec3 euler_degrees, double seconds);
// Turn the rotation relative to the parent to the Euler angles, the shortest way.
TweenHandle RotateLocal(SceneObject& object, glm::vec3 euler_degrees, double seconds);

// The service that runs every tween of an engine, in step 5 of the frame.
class Tweens : public EngineService {
public:
    enum class Coordinates { World, Local };

    explicit Tweens(Engine& engine) : engine_(engine) {}
    // The engine's tween service.
    static Tweens& Of(Engine& engine);

    // Start moving the position to `to`: every axis, or only the one given. A GameError when the
    // object has left the scene.
    TweenHandle StartMove(SceneObject& object, Coordinates coordinates, glm::vec3 to,
                          std::optional<Axis> only, double seconds);
    // Start turning the rotation to `to` along the shorter arc.
    TweenHandle StartTurn(SceneObject& object, Coordinates coordinates, glm::quat to, double seconds);
    // Tweens started and not yet ended or dropped.
    std::size_t running() const;

    void Advance(double seconds) override;
    void OnObjectLeaving(SceneObject& object) override;

private:
    friend class TweenHandle;
    enum class Channel : std::uint8_t { Position, LocalPosition, Rotation, LocalRotation };
    static constexpr std::int8_t kAllAxes = -1;
    static constexpr std::uint32_t kEnded = ~0u;

    // What a handle names: where its tween is now, its object's life and its callback, kept apart
    // from the tweens so that the frame's walk over them stays dense.
    struct Ticket {
        std::uint32_t index = kEnded;  // in tweens_, or kEnded
        std::uint32_t generation = 0;
        std::weak_ptr<SceneObject> alive;  // expired once the object is freed, whatever reuses its memory
        std::function<void()> onComplete;
        std::weak_ptr<const Component> owner;
        bool owned = false;  // the callback belongs to owner
    };
    struct Tween {
        SceneObject* object = nullptr;  // nullptr once ended: a gap until the list is packed
        double startTime = 0;
        double seconds = 0;
        double perSecond = 0;  // 1 / seconds: a product holds a write up less than a division
        union {
            struct {
                glm::vec4 from, to;  // the fourth component is 0 and not written
            } position;
            ShortArc turn;
        };
        std::uint32_t ticket = 0;
        Channel channel = Channel::Position;
        std::int8_t axis = kAllAxes;
    };
    // A new tween on object, placed last in the writing order; its values are left to the caller.
    Tween& Begin(SceneObject& object, Channel channel, double seconds);
    TweenHandle HandleOf(const Tween& t) { return {this, t.ticket, tickets_[t.ticket].generation}; }
    // The ticket of a running tween, or nullptr.
    Ticket* Find(std::uint32_t ticket, std::uint32_t generation);
    bool ObjectStays(const Tween& t) const {
        return t.object && !tickets_[t.ticket].alive.expired() && !t.object->hasLeft();
    }
    // Drop every tween whose object has left since the last sweep. Objects only leave (and are
    // only freed) after the engine has told the service, so between sweeps every tween's object
    // is known to stay and the frame's walk need not look.
    void SweepIfDue();
    // Write the tween's value at share `eased` of the way, or at its end.
    void Write(const Tween& t, bool atEnd, float eased) const;
    // End a tween that has reached its end and run its callback.
    void Finish(Tween& t);
    // Free the tween's ticket (its handles read as inactive from now on) and leave a gap in its
    // place.
    void End(Tween& t);
    // Close the gaps, keeping the order, once there are enough of them to be worth it.
    void Pack();
    // Run a completion callback under the guard for handlers, unless its owner has left.
    void RunCallback(Ticket& ticket, const SceneObject& object);

    Engine& engine_;
    std::vector<Tween> tweens_;  // running, in the order they were started, with gaps
    std::size_t gaps_ = 0;
    bool sweepDue_ = false;
    std::vector<Ticket> tickets_;
    std::vector<std::uint32_t> freeTickets_;
};

}  // namespace platform
