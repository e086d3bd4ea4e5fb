#pragma once
// References from components to scene objects and to components that can outlive their targets
// (a registered screen after its scene is gone, a passenger destroyed in the middle of a move).
// A reference reads as none once its target has left the scene; following a none reference raises
// a GameError that names the field it came from. A manager that others reach registers itself in
// a static ComponentRef, so the registration reads as none once the manager's scene has gone.

#include <memory>
#include <string>

#include "base/error.h"

namespace platform {

class SceneObject;
class Component;

// "LABEL names no KIND (unset, or it has left the scene)": raised by following a none reference, and
// reported by the scene check for a reference the game follows without a test.
std::string MissingReferenceText(const char* label, const char* kind);
[[noreturn]] void RaiseMissingReference(const char* label, const char* kind);

// Whether an object has left the scene (destroyed and removed, or its scene unloaded).
bool HasLeft(const SceneObject& object);
bool HasLeft(const Component& component);

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const std::shared_ptr<SceneObject>& target, const char* label = nullptr)
        : target_(target), label_(label) {}
    ObjectRef(SceneObject& target);

    // The object, or nullptr once it has left the scene.
    SceneObject* get() const {
        SceneObject* o = target_.lock().get();
        return (o && !HasLeft(*o)) ? o : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    SceneObject& operator*() const { return Require(); }
    SceneObject* operator->() const { return &Require(); }
    SceneObject& Require() const {
        if (SceneObject* o = get()) return *o;
        RaiseMissingReference(label_, "scene object");
    }
    bool operator==(const ObjectRef& other) const { return get() == other.get(); }

    const char* label() const { return label_; }
    void SetLabel(const char* label) { label_ = label; }

private:
    std::weak_ptr<SceneObject> target_;
    const char* label_ = nullptr;
};

template <typename T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(const std::shared_ptr<T>& target, const char* label = nullptr)
        : target_(target), label_(label) {}

    // The component, or nullptr once its object has left the scene.
    T* get() const {
        T* c = target_.lock().get();
        return (c && !HasLeft(*c)) ? c : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T& operator*() const { return Require(); }
    T* operator->() const { return &Require(); }
    T& Require() const {
        if (T* c = get()) return *c;
        RaiseMissingReference(label_, "component");
    }
    // The same, for a reference whose absence has a meaning of its own: a GameError with that text.
    T& Require(const char* missing) const {
        if (T* c = get()) return *c;
        throw GameError(missing);
    }
    std::shared_ptr<T> lock() const { return get() ? target_.lock() : nullptr; }
    // The same, where a strong handle is asked for (holding a registered manager for a while).
    operator std::shared_ptr<T>() const { return lock(); }
    // Whether it names that very component; a none reference equals only an empty handle.
    friend bool operator==(const ComponentRef& ref, const std::shared_ptr<T>& other) {
        return ref.get() == other.get();
    }
    // Names nothing from now on (a new run forgets a registration); the label stays.
    void reset() { target_.reset(); }

    const char* label() const { return label_; }
    void SetLabel(const char* label) { label_ = label; }

private:
    std::weak_ptr<T> target_;
    const char* label_ = nullptr;
};

// A template from the scene data: the object tree that copies are made from.
// What copying from a template field that names none raises.
inline constexpr const char* kNoTemplateSet = "no template is set";

class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::shared_ptr<const SceneObject> prototype, std::string name)
        : prototype_(std::move(prototype)), name_(std::move(name)) {}

    explicit operator bool() const { return prototype_ != nullptr; }
    const SceneObject* prototype() const { return prototype_.get(); }
    const std::string& name() const { return name_; }

private:
    std::shared_ptr<const SceneObject> prototype_;
    std::string name_;
};

}  // namespace platform
