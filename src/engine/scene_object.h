#pragma once
// A scene object: a name, a tag, an active flag of its own, a parent and children in order, a
// transform and components. It is live while it and all its parents are active and it is in a
// loaded scene; only live objects run their components' handlers.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "base/error.h"
#include "engine/transform.h"

namespace platform {

class Component;
class ComponentType;
class Engine;

std::string ComponentTypeNameOf(const std::type_info& type);
class SceneObject;
// "no TYPE component on /PATH": what Require raises, and what the scene check reports for an object
// that the game will ask for that component.
std::string NoComponentText(const std::string& type, const SceneObject& object);

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(Engine& engine, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // The object's own active flag.
    bool activeSelf() const { return active_; }
    // Active in the hierarchy and in a loaded scene.
    bool live() const { return live_; }
    // Activate or deactivate; the live state of the object and its children follows at once.
    void SetActive(bool active);

    SceneObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
    // Child at index, checked.
    SceneObject& Child(long long index) const;
    // First direct child of that name, or nullptr.
    SceneObject* FindChild(std::string_view name) const;
    // Make this object a child of parent (nullptr: a root of its scene), keeping its world pose.
    void SetParent(SceneObject* parent);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    template <typename T>
    T* Get() const;
    template <typename T>
    std::shared_ptr<T> GetShared() const;
    // The component, or a GameError naming the object and the type.
    template <typename T>
    T& Require() const;
    // First component of a registered type on this object, or nullptr.
    Component* GetOfType(const ComponentType& type) const;
    // First component of the type on this object or its parents.
    template <typename T>
    T* GetInParents() const;
    // Attach a new component (its creation handler runs at once).
    template <typename T>
    T& Add();

    // "/Root/Child/Name".
    std::string path() const;
    Engine& engine() const { return *engine_; }

    // Destroy at the end of the current frame.
    void Destroy();
    // Survive the loading of another scene (the object becomes a root if it is not one).
    void KeepAcrossLoads();
    bool keptAcrossLoads() const { return kept_; }
    bool destroyPending() const { return destroyPending_; }
    bool hasLeft() const { return left_; }
    // Grows each time the object stops being live; timed routines started before end with it.
    std::uint64_t liveEpoch() const { return liveEpoch_; }
    // Part of a template's prototype: never live, only copied.
    bool isPrototype() const { return prototype_; }

private:
    friend class Engine;
    friend class SceneLibrary;

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool live_ = false;
    bool inScene_ = false;
    bool kept_ = false;
    bool destroyPending_ = false;
    bool left_ = false;
    bool prototype_ = false;
    std::uint64_t liveEpoch_ = 0;
    SceneObject* parent_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Transform transform_{*this};
};

template <typename T>
T* SceneObject::Get() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
std::shared_ptr<T> SceneObject::GetShared() const {
    for (const auto& c : components_)
        if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
    return nullptr;
}

template <typename T>
T& SceneObject::Require() const {
    if (T* t = Get<T>()) return *t;
    throw GameError(NoComponentText(ComponentTypeNameOf(typeid(T)), *this));
}

inline const glm::quat& Transform::parentInverseRotation() const {
    const SceneObject* p = owner_.parent();
    return p ? p->transform().inverseRotation() : kRootInverseRotation;
}

inline const glm::mat4& Transform::parentInverseMatrix() const {
    const SceneObject* p = owner_.parent();
    return p ? p->transform().inverseMatrix() : kRootInverseMatrix;
}

template <typename T>
T* SceneObject::GetInParents() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->Get<T>()) return t;
    return nullptr;
}

}  // namespace platform
