// Scene objects and components: creation, the live state, copies, destruction.

#include <algorithm>

#include "engine/engine.h"
#include "engine/scheduler.h"

namespace platform {

// --- SceneObject ---

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

// The engine does the work, because switching the flag can change the live state of the whole
// subtree and run enabled or disabled handlers there.
void SceneObject::SetActive(bool active) {
    engine_->SetActive(*this, active);
}

SceneObject& SceneObject::Child(long long index) const {
    return *At(children_, index, "the children of " + path());
}

// Looks at direct children only, in list order, so the first of several children with the same
// name wins. Engine::Find takes each step below the root through here and inherits that rule.
SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

void SceneObject::SetParent(SceneObject* parent) {
    engine_->SetParent(*this, parent);
}

// Returns the first match in the order the components were attached, or null when none matches.
Component* SceneObject::GetOfType(const ComponentType& type) const {
    for (const auto& c : components_)
        if (type.Is(*c)) return c.get();
    return nullptr;
}

// Builds the path by recursion up to the root: "Crate" under the root "Yard" gives "/Yard/Crate",
// the form Engine::Find takes apart again. Siblings with equal names share one path, so a path
// need not be unique.
std::string SceneObject::path() const {
    return (parent_ ? parent_->path() : std::string()) + "/" + name_;
}

void SceneObject::Destroy() {
    engine_->Destroy(*this);
}
void SceneObject::KeepAcrossLoads() {
    engine_->KeepAcrossLoads(*this);
}

bool HasLeft(const SceneObject& object) {
    return object.hasLeft();
}
// RemoveTree clears a component's object pointer as its last step, so the null test has to come
// first. A component that something still holds may have outlived its object.
bool HasLeft(const Component& component) {
    return component.objectOrNull() == nullptr || component.objectOrNull()->hasLeft();
}

// Holds the target weakly: a reference does not keep an object alive, and it names nothing once
// the last owner lets go.
ObjectRef::ObjectRef(SceneObject& target) : target_(target.weak_from_this()) {}

// A null or empty label falls back to "a reference". With the label "door" and the kind "scene
// object" the text starts "door names no scene object".
std::string MissingReferenceText(const char* label, const char* kind) {
    return std::string(label && *label ? label : "a reference") + " names no " + kind +
           " (unset, or it has left the scene)";
}

void RaiseMissingReference(const char* label, const char* kind) {
    throw GameError(MissingReferenceText(label, kind));
}

std::string NoComponentText(const std::string& type, const SceneObject& object) {
    return "no " + type + " component on " + object.path();
}

// A type that is not registered still gets a name, the one the C++ runtime reports, which may be
// hard to read.
std::string ComponentTypeNameOf(const std::type_info& type) {
    if (const ComponentType* t = Types().Find(type)) return t->name();
    return type.name();
}

// --- Component ---

SceneObject& Component::object() const {
    // engine(), StartRoutine and CallLater all reach the object through this check, so on a
    // component whose object has left they throw too.
    if (!object_ || object_->hasLeft())
        throw GameError(typeName() + " is no longer attached to a scene object");
    return *object_;
}

Engine& Component::engine() const {
    return object().engine();
}

// Without an object there is no engine to run handlers, so only the flag is stored. With one, the
// engine compares old and new state and notifies.
void Component::SetEnabled(bool enabled) {
    if (object_)
        object_->engine().SetEnabled(*this, enabled);
    else
        enabled_ = enabled;
}

bool Component::liveAndEnabled() const {
    return enabled_ && object_ && object_->live();
}

// The fallback is a static string because the function returns a reference, which must outlive the
// call.
const std::string& Component::typeName() const {
    static const std::string unknown = "component";
    return type_ ? type_->name() : unknown;
}

// Tests the pointer itself instead of calling object(), which would throw, so a component can
// still be named in a message after its object has left.
std::string Component::LogName() const {
    return typeName() + " on " +
           (object_ ? object_->path() : std::string("an object that has left the scene"));
}

void Component::StartRoutine(Routine routine) {
    engine().scheduler().Start(*this, std::move(routine));
}

void Component::CallLater(std::string operation, double seconds) {
    engine().scheduler().CallLater(*this, std::move(operation), seconds);
}

// --- Engine: objects ---

std::shared_ptr<SceneObject> Engine::NewDetachedObject(const std::string& name) {
    return std::make_shared<SceneObject>(*this, name);
}

// Links the component to its object and type but runs no handler and leaves it out of the engine's
// own list. AddComponent does that part. The type is kept as a plain pointer and so has to outlive
// the component.
std::shared_ptr<Component> Engine::NewDetachedComponent(SceneObject& object, const ComponentType& type) {
    std::shared_ptr<Component> c = type.Create();
    c->object_ = &object;
    c->type_ = &type;
    // Every reference names its field, also one the scene data leaves unset.
    for (const FieldInfo& f : type.fields()) f.type->SetLabel(f.address(*c), f.label);
    object.components_.push_back(c);
    return c;
}

// RemoveTree clears inScene_ first and sets left_ last, so the second half of the test catches an
// object whose leaving handlers are still running. A prototype is outside the scene as well, but
// may still be built up.
void Engine::RefuseIfLeaving(const SceneObject& target, const char* what) const {
    // A tree that is leaving takes nothing new with it: what was added would outlive its object.
    if (target.left_ || (!target.inScene_ && !target.prototype_))
        throw GameError(std::string("cannot ") + what + " " + target.path() + ": it is leaving the scene");
}

SceneObject& Engine::CreateObject(const std::string& name, SceneObject* parent) {
    if (parent) RefuseIfLeaving(*parent, "add a child to");
    auto object = NewDetachedObject(name);
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(object);
        object->inScene_ = parent->inScene_;
    } else {
        sceneRoots_.push_back(object);
        object->inScene_ = true;
    }
    ++objectCount_;
    // Needs the parent link and inScene_ in place, since the live state is worked out from both.
    RefreshLive(*object);
    return *object;
}

Component& Engine::AddComponent(SceneObject& object, const ComponentType& type) {
    RefuseIfLeaving(object, "add a component to");
    std::shared_ptr<Component> c = NewDetachedComponent(object, type);
    c->order_ = nextOrder_++;
    // Components of a prototype only serve as a pattern for copies: no handler runs for them and
    // they do not join the engine's list here.
    if (!object.prototype_) {
        components_.push_back(c);
        // Set before the handler runs, so that an enable or disable made inside it is notified,
        // and so that CreateHandlers does not run the handler a second time.
        c->created_ = true;
        Guard(c.get(), "creation handler", [&] { c->OnCreated(); });
        // The enabled handler follows creation, and only if the component is live and enabled. If
        // the creation handler already caused that notice, this call finds nothing changed.
        NotifyEnabledState(*c);
    }
    return *c;
}

// Writes the live flag directly instead of going through RefreshLive, so no handler runs.
void Engine::MarkPrototype(SceneObject& root) {
    root.prototype_ = true;
    root.live_ = false;
    for (auto& child : root.children_) MarkPrototype(*child);
}

// Goes parent first, because a child's live state is read from its parent's. An active child of an
// inactive parent therefore ends up not live. The link to the parent has to be set before the
// call. Components get their order numbers in the same walk.
void Engine::Settle(SceneObject& object, bool in_scene) {
    // Live states first, silently, so every creation handler sees the whole tree as it will be.
    ++objectCount_;
    object.inScene_ = in_scene;
    object.live_ = in_scene && object.active_ && (!object.parent_ || object.parent_->live_);
    for (auto& c : object.components_) {
        c->order_ = nextOrder_++;
        components_.push_back(c);
    }
    for (auto& child : object.children_) Settle(*child, in_scene);
}

// Uses two passes, so that a creation handler on the first root can already find the objects and
// components of the last one.
void Engine::AdoptIntoScene(const std::vector<std::shared_ptr<SceneObject>>& roots) {
    for (const auto& root : roots) {
        sceneRoots_.push_back(root);
        Settle(*root, true);
    }
    for (const auto& root : roots) CreateHandlers(*root);
}

void Engine::CreateHandlers(SceneObject& object) {
    // Iterates over a copy, since a handler may add components and so reallocate the object's own
    // list. The copy also keeps each component alive during its handler.
    const auto components = object.components_;
    for (const auto& c : components) {
        // A component that an earlier handler added through AddComponent has had its creation
        // handler already, and an object that left in the meantime gets no more of them.
        if (c->created_ || object.hasLeft()) continue;
        c->created_ = true;
        Guard(c.get(), "creation handler", [&] { c->OnCreated(); });
        NotifyEnabledState(*c);
    }
    const auto children = object.children_;
    for (const auto& child : children) CreateHandlers(*child);
}

// Changes only the object's own flag. Under a parent that is not live the flag changes, but the
// live state stays false and no handler runs.
void Engine::SetActive(SceneObject& object, bool active) {
    if (object.active_ == active) return;
    object.active_ = active;
    RefreshLive(object);
}

void Engine::SetEnabled(Component& component, bool enabled) {
    if (component.enabled_ == enabled) return;
    component.enabled_ = enabled;
    NotifyEnabledState(component);
}

void Engine::RefreshLive(SceneObject& object) {
    const bool live = object.active_ && object.inScene_ && !object.prototype_ && !object.left_ &&
                      (!object.parent_ || object.parent_->live_);
    // Stopping here is enough for the whole subtree, because the children depend on this object
    // only through its live flag.
    if (live == object.live_) return;
    object.live_ = live;
    // Counts how often the object stopped being live, so the number differs even when it has
    // become live again since.
    if (!live) ++object.liveEpoch_;
    // Copies again, as the handlers may change both lists. A handler that flips the state back is
    // harmless to the loop, since each notice compares against the state at that moment.
    const auto components = object.components_;
    for (const auto& c : components) NotifyEnabledState(*c);
    const auto children = object.children_;
    for (const auto& child : children) RefreshLive(*child);
}

// Every change of live or enabled state ends here. notifiedEnabled_ holds what the component was
// last told, so enabled and disabled handlers alternate and neither runs twice in a row.
void Engine::NotifyEnabledState(Component& c) {
    if (!c.created_) return;
    const bool on = c.liveAndEnabled();
    if (on == c.notifiedEnabled_) return;
    // Recorded before the handler runs: if OnEnabled disables its own component, the nested call
    // sees true here and delivers the matching OnDisabled.
    c.notifiedEnabled_ = on;
    if (on) {
        JoinLists(c);
        Guard(&c, "enabled handler", [&] { c.OnEnabled(); });
    } else {
        LeaveLists(c);
        Guard(&c, "disabled handler", [&] { c.OnDisabled(); });
    }
}

// Answers from kept_ alone, so that flag has to change in step with the list that holds the root.
std::vector<std::shared_ptr<SceneObject>>& Engine::RootListOf(const SceneObject& object) {
    return object.kept_ ? keptRoots_ : sceneRoots_;
}

void Engine::SetParent(SceneObject& object, SceneObject* parent) {
    if (object.parent_ == parent) return;
    RefuseIfLeaving(object, "move");
    if (parent) RefuseIfLeaving(*parent, "move an object under");
    // Starts at the new parent itself, so this refuses both an object as its own parent and a
    // parent from its own subtree.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == &object) throw GameError("cannot make " + object.path() + " a child of its own child");
    // The world pose is read before the links change and written back afterwards, so the object
    // stays put. With no rotation or scaling, a child at local (1,0,0) under a parent at (5,0,0)
    // gets local (6,0,0) as a root. The local scale is not adjusted.
    const glm::vec3 position = object.transform_.position();
    const glm::quat rotation = object.transform_.rotation();
    // The list entry erased below may be the only owner, so this pointer keeps the object alive in
    // between.
    std::shared_ptr<SceneObject> self = object.shared_from_this();
    // Has to be looked up before parent_ and kept_ change, as both decide which list holds the
    // object now.
    auto& siblings = object.parent_ ? object.parent_->children_ : RootListOf(object);
    std::erase(siblings, self);
    object.parent_ = parent;
    object.transform_.ParentChanged();
    if (parent) {
        parent->children_.push_back(self);
        // Below a parent, the root above decides whether the object survives a load. Detached
        // again later, it joins the scene's roots.
        object.kept_ = false;
    } else {
        RootListOf(object).push_back(self);
    }
    object.transform_.SetPosition(position);
    object.transform_.SetRotation(rotation);
    RefreshLive(object);
}

// Loading a scene empties only sceneRoots_, so moving a root to the other list is what lets it
// survive. A child is first detached, which puts it into sceneRoots_, from where it is then taken.
void Engine::KeepAcrossLoads(SceneObject& object) {
    if (object.kept_) return;
    if (object.parent_) SetParent(object, nullptr);
    std::shared_ptr<SceneObject> self = object.shared_from_this();
    std::erase(sceneRoots_, self);
    object.kept_ = true;
    keptRoots_.push_back(self);
}

// Only queues the object, so no handler runs inside the caller and the object stays usable for
// now. The pending flag keeps a second call from queueing it twice.
void Engine::Destroy(SceneObject& object) {
    if (object.destroyPending_ || object.left_) return;
    object.destroyPending_ = true;
    destroyQueue_.push_back(object.shared_from_this());
}

void Engine::Remove(SceneObject& object) {
    std::shared_ptr<SceneObject> self = object.shared_from_this();
    // Runs while the object is still linked to its parent, so leaving handlers see its full path.
    // Only then is it taken out of its list.
    RemoveTree(object);
    auto& siblings = object.parent_ ? object.parent_->children_ : RootListOf(object);
    std::erase(siblings, self);
    object.parent_ = nullptr;
    object.transform_.ParentChanged();
}

void Engine::RemoveTree(SceneObject& object) {
    if (object.left_) return;
    // Leaving: not live any more (disabled handlers run), then the destruction handlers.
    object.inScene_ = false;
    // This reaches the whole subtree, so all disabled handlers due in it run before the first
    // destruction handler.
    RefreshLive(object);
    const auto components = object.components_;
    for (const auto& c : components)
        if (c->created_) Guard(c.get(), "destruction handler", [&] { c->OnDestroyed(); });
    // Services hear of it while the components still point to their object, and before the
    // children leave.
    for (EngineService* s : serviceOrder_) s->OnObjectLeaving(object);
    const auto children = object.children_;
    for (const auto& child : children) RemoveTree(*child);
    // Set only after the children are gone, so object() and path() still work in the handlers
    // above.
    object.left_ = true;
    --objectCount_;
    // Others may hold a component longer than its object lives, and this plain pointer would then
    // dangle. The null also marks the entries that ForgetLeftComponents drops.
    for (const auto& c : components) c->object_ = nullptr;
    componentsLeft_ = componentsLeft_ || !components.empty();
}

void Engine::RemoveRoots(std::vector<std::shared_ptr<SceneObject>>& roots) {
    // Leaving handlers may make new roots in the same list; they leave too.
    while (!roots.empty()) {
        const std::vector<std::shared_ptr<SceneObject>> leaving = std::move(roots);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly before
        // handlers can add to it.
        roots.clear();
        for (const auto& root : leaving) RemoveTree(*root);
    }
}

// RemoveTree leaves its components in the list, and this sweeps them out in one pass. The flag
// saves the scan when nothing has left.
void Engine::ForgetLeftComponents() {
    if (!componentsLeft_) return;
    componentsLeft_ = false;
    std::erase_if(components_, [](const std::shared_ptr<Component>& c) { return c->object_ == nullptr; });
}

std::vector<SceneObject*> Engine::Roots() const {
    std::vector<SceneObject*> roots;
    for (const auto& r : sceneRoots_) roots.push_back(r.get());
    for (const auto& r : keptRoots_) roots.push_back(r.get());
    return roots;
}

// Scene roots are searched before kept ones, so a scene root hides a kept root of the same name.
SceneObject* Engine::FindRoot(std::string_view name) const {
    for (const auto* roots : {&sceneRoots_, &keptRoots_})
        for (const auto& r : *roots)
            if (r->name() == name && !r->hasLeft()) return r.get();
    return nullptr;
}

// For "/Yard/Crate" the first pass takes characters 1 to 4 and finds the root "Yard"; the second
// starts at 6, takes "Crate" and looks among its children. A path without a leading slash finds
// nothing, and a trailing slash asks for a child with an empty name.
SceneObject* Engine::Find(const std::string& path) const {
    if (path.empty() || path[0] != '/') return nullptr;
    SceneObject* current = nullptr;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view name(path.data() + start, end - start);
        SceneObject* next = current ? current->FindChild(name) : FindRoot(name);
        if (!next) return nullptr;
        current = next;
        start = end + 1;
    }
    return current;
}

namespace {
void CollectTagged(SceneObject& object, const std::string& tag, std::vector<SceneObject*>& found) {
    // A child is never live below a parent that is not, so the whole branch can be skipped.
    if (!object.live()) return;
    if (object.tag() == tag) found.push_back(&object);
    for (const auto& c : object.children()) CollectTagged(*c, tag, found);
}
}  // namespace

std::vector<SceneObject*> Engine::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> found;
    for (const auto* roots : {&sceneRoots_, &keptRoots_})
        for (const auto& r : *roots) CollectTagged(*r, tag, found);
    return found;
}

Component* Engine::FindComponent(const ComponentType& type, bool include_not_live) const {
    for (const auto& c : components_)
        if (type.Is(*c) && Findable(*c, include_not_live)) return c.get();
    return nullptr;
}

// With several matches, the first in tree order wins, scene roots before kept ones.
SceneObject* Engine::FindWithTag(const std::string& tag) const {
    auto all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// --- Copies ---

std::shared_ptr<SceneObject> Engine::CopyTree(
    const SceneObject& original,
    std::unordered_map<const SceneObject*, std::shared_ptr<SceneObject>>& objects,
    std::unordered_map<const Component*, std::shared_ptr<Component>>& components) {
    // Copies name, tag, own active flag and local transform only. The prototype and kept marks
    // stay behind, so a copy of a prototype can become an ordinary scene object.
    auto copy = NewDetachedObject(original.name_);
    copy->tag_ = original.tag_;
    copy->active_ = original.active_;
    copy->transform_.SetLocalPosition(original.transform_.localPosition());
    copy->transform_.SetLocalRotation(original.transform_.localRotation());
    copy->transform_.SetLocalScale(original.transform_.localScale());
    // Records which copy stands for which original, as CopyDetached needs that to re-point
    // references.
    objects[&original] = copy;
    for (const auto& c : original.components_) {
        std::shared_ptr<Component> cc = c->type().Copy(*c);
        cc->object_ = copy.get();
        cc->type_ = c->type_;
        copy->components_.push_back(cc);
        components[c.get()] = cc;
    }
    for (const auto& child : original.children_) {
        auto cc = CopyTree(*child, objects, components);
        cc->parent_ = copy.get();
        copy->children_.push_back(cc);
    }
    return copy;
}

namespace {
// Returns null for anything outside the copied tree, which tells the field types to leave that
// reference as it is. It only borrows the two maps, so they have to outlive it.
class MapRemapper : public Remapper {
public:
    MapRemapper(const std::unordered_map<const SceneObject*, std::shared_ptr<SceneObject>>& objects,
                const std::unordered_map<const Component*, std::shared_ptr<Component>>& components)
        : objects_(objects), components_(components) {}
    std::shared_ptr<SceneObject> MapObject(SceneObject* original) const override {
        auto it = objects_.find(original);
        return it == objects_.end() ? nullptr : it->second;
    }
    std::shared_ptr<Component> MapComponent(Component* original) const override {
        auto it = components_.find(original);
        return it == components_.end() ? nullptr : it->second;
    }

private:
    const std::unordered_map<const SceneObject*, std::shared_ptr<SceneObject>>& objects_;
    const std::unordered_map<const Component*, std::shared_ptr<Component>>& components_;
};
}  // namespace

std::shared_ptr<SceneObject> Engine::CopyDetached(const SceneObject& original) {
    std::unordered_map<const SceneObject*, std::shared_ptr<SceneObject>> objects;
    std::unordered_map<const Component*, std::shared_ptr<Component>> components;
    // The whole tree is copied before any reference is re-pointed, since a field may name an
    // object that is copied later.
    std::shared_ptr<SceneObject> root = CopyTree(original, objects, components);
    // References inside the copied tree now point into the copy; references outside it stay.
    MapRemapper remap(objects, components);
    for (auto& [from, to] : components)
        for (const FieldInfo& f : to->type().fields()) f.type->Remap(f.address(*to), remap);
    return root;
}

SceneObject& Engine::Copy(const SceneObject& original, SceneObject* parent) {
    if (parent) RefuseIfLeaving(*parent, "place a copy under");
    std::shared_ptr<SceneObject> root = CopyDetached(original);
    if (!parent) {
        // With no parent, the copy stands where the original stands in the world.
        root->transform_.SetLocalPosition(original.transform_.position());
        root->transform_.SetLocalRotation(original.transform_.rotation());
        AdoptIntoScene({root});
        return *root;
    }
    // Linked before Settle, which reads the parent's live state. The local transform is kept, so
    // the copy stands to its new parent as the original stands to its own.
    root->parent_ = parent;
    parent->children_.push_back(root);
    Settle(*root, parent->inScene_);
    CreateHandlers(*root);
    return *root;
}

SceneObject& Engine::Copy(const TemplateRef& source) {
    if (!source) throw GameError(kNoTemplateSet);
    return Copy(*source.prototype());
}

SceneObject& Engine::Copy(const TemplateRef& source, const glm::vec3& position, const glm::quat& rotation) {
    if (!source) throw GameError(kNoTemplateSet);
    // Placed before its creation handlers run, so that they see where it stands.
    std::shared_ptr<SceneObject> root = CopyDetached(*source.prototype());
    // The root has no parent, so its local position and rotation are also those in the world.
    root->transform_.SetLocalPosition(position);
    root->transform_.SetLocalRotation(rotation);
    AdoptIntoScene({root});
    return *root;
}

}  // namespace platform
