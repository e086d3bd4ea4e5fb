#pragma once
// A component: behaviour attached to a scene object. The engine calls its handlers at set moments
// of a frame (see docs/frame.md); every handler runs inside a guard that turns a failure into one
// log line naming the component and its object, so one bad handler never stops the others.
//
// A type overrides the handlers it needs; they are private here, so only the engine calls them.
// The frame's own passes (physics-step, per-frame, late per-frame) go only to the components that
// implement them: the defaults of those three cannot be called by an override (they are private),
// so reaching one means the type has no handler of its own. The default notes that, and the engine
// calls that handler of the component no more.
//
// A component type declares its public fields and operations once, in a static Describe function
// (see type_registry.h); scene data fills the fields and buttons call the operations by name.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ref.h"
#include "engine/routine.h"

namespace platform {

class Collider;
class ComponentType;
class Engine;
class SceneObject;

// A solid contact that began in the last physics step.
struct Collision {
    ObjectRef other;  // the object collided with
    ComponentRef<Collider> otherCollider;
};

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    // Copies are made from templates: settings and working state are copied, engine bookkeeping is not.
    Component(const Component& other) : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The object this component is attached to; a GameError once it has left the scene.
    SceneObject& object() const;
    SceneObject* objectOrNull() const { return object_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    // Switch the component on or off; its enabled and disabled handlers follow.
    void SetEnabled(bool enabled);
    // Enabled and on a live object: the state in which the engine calls its handlers.
    bool liveAndEnabled() const;

    const ComponentType& type() const { return *type_; }
    const std::string& typeName() const;
    // "GameManager on /Managers/GameManager", for error lines.
    std::string LogName() const;

    // Start a timed routine on this component; its first step runs now. A component whose object is
    // not live starts nothing.
    void StartRoutine(Routine routine);
    // Call one of this component's registered operations by name, seconds of game time from now,
    // unless the component's object has left the scene by then.
    void CallLater(std::string operation, double seconds);

    template <typename T>
    std::shared_ptr<T> Self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

private:
    // When the component is created (loaded with its scene, copied from a template, or added).
    virtual void OnCreated() {}
    // When it becomes enabled on a live object, and when that stops.
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    // On the first frame in which it is live and enabled, once in its life.
    virtual void OnFirstFrame() {}
    // Every fixed physics step, before the simulation.
    virtual void OnPhysicsStep() { NotImplemented(kPhysicsStepPass); }
    // Every frame, after the first-frame handlers.
    virtual void OnFrame() { NotImplemented(kFramePass); }
    // Every frame, after routines and tweens.
    virtual void OnLateFrame() { NotImplemented(kLateFramePass); }
    // A collider entered or left this object's trigger volume, or this object's collider entered
    // or left another's trigger volume.
    virtual void OnTriggerEntry(Collider& other) { (void)other; }
    virtual void OnTriggerLeave(Collider& other) { (void)other; }
    // A solid contact began with another object.
    virtual void OnCollision(const Collision& collision) { (void)collision; }
    // The object is leaving the scene.
    virtual void OnDestroyed() {}

    friend class Engine;
    friend class SceneLibrary;

    // The passes of handlers the engine runs over its lists, every step or frame.
    enum Pass : std::uint8_t { kPhysicsStepPass, kFramePass, kLateFramePass, kPasses };
    void NotImplemented(Pass pass) { notImplemented_ |= static_cast<std::uint8_t>(1u << pass); }
    bool MayImplement(Pass pass) const { return (notImplemented_ & (1u << pass)) == 0; }

    SceneObject* object_ = nullptr;  // the owner outlives its components' handlers; reset when it leaves
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool firstFrameDone_ = false;
    bool notifiedEnabled_ = false;     // the last enabled/disabled handler told was "enabled"
    std::uint8_t notImplemented_ = 0;  // the passes whose default handler this component reached
    std::uint64_t order_ = 0;          // scene order, then creation order
};

}  // namespace platform
