#pragma once
// The engine: scene objects and their components, the frame loop and its clock, scenes, timed
// routines and delayed calls, and the services game code reaches (log, random numbers, key-value
// store, address opener). It runs headless and deterministic; a window only draws its state.
//
// One frame, in order (docs/frame.md): input; fixed physics steps; first-frame then per-frame
// handlers; routines and delayed calls; tweens; late per-frame handlers; end of frame (destroyed
// objects leave, a requested scene load takes effect).

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/log.h"
#include "base/random.h"
#include "base/result.h"
#include "engine/component.h"
#include "engine/handler_list.h"
#include "engine/opener.h"
#include "engine/scene_object.h"
#include "engine/services.h"
#include "engine/type_registry.h"
#include "store/store.h"

namespace platform {

class Scheduler;
class SceneLibrary;

// A part of the engine that takes its turn in the frame: physics, tweens, the ad service.
class EngineService {
public:
    virtual ~EngineService() = default;
    // Step 2, once per fixed step after the physics-step handlers: simulate and tell contacts.
    virtual void Simulate(double step_seconds) { (void)step_seconds; }
    // Step 5: advance by the frame's scaled time.
    virtual void Advance(double seconds) { (void)seconds; }
    // An object is leaving the scene (destroyed, or its scene unloaded).
    virtual void OnObjectLeaving(SceneObject& object) { (void)object; }
    // A new scene is about to be built: the old one is gone, no creation handler has run yet.
    virtual void OnSceneLoading() {}
    // A new scene has been loaded.
    virtual void OnSceneLoaded() {}
};

// Gives a new engine the services of its frame, in frame order; the game's set-up unit names it
// once at start-up, so the core never knows which services exist.
using ServiceInstaller = void (*)(Engine& engine);
void SetServiceInstaller(ServiceInstaller installer);

struct EngineSettings {
    // The store the profile lives in; an empty memory store when none is given.
    KeyValueStore* store = nullptr;
    // Where scenes/ and templates/ are found.
    std::filesystem::path assets = CITYBUS_ASSETS_DIR;
    unsigned long long seed = 1;
    bool echoLog = false;
};

class Engine {
public:
    static constexpr double kPhysicsStep = 1.0 / 50.0;
    // Game time is summed frame by frame; a wait of 0.1 s must still end after exactly six 60 fps frames.
    static constexpr double kTimeSlack = 1e-9;

    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- Frames and time (scaled game time) ---
    void RunFrame();
    void RunFrames(long long count);
    // Frames until at least seconds of game time have passed.
    void RunFor(double seconds);
    double time() const { return time_; }
    // Scaled length of the current frame.
    double deltaTime() const { return frameDuration_ * timeScale_; }
    double frameDuration() const { return frameDuration_; }
    void SetFrameDuration(double seconds) { frameDuration_ = seconds; }
    double timeScale() const { return timeScale_; }
    void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
    long long frameCount() const { return frame_; }
    bool inFrame() const { return inFrame_; }
    // Called after every frame, once it is over (a window draws the scene there); one at a time,
    // and none (an empty function) by default.
    void SetFrameEndListener(std::function<void()> listener) { frameEnd_ = std::move(listener); }

    // --- Scenes ---
    // Load a scene by name as the only scene; objects kept across loads stay. Requested during a
    // frame or by game code, it takes effect at the end of the (next) frame.
    Status LoadScene(const std::string& name);
    const std::string& activeSceneName() const { return sceneName_; }
    // Scene loads so far, so readers can tell one visit of a scene from the next.
    long long sceneLoads() const { return sceneLoads_; }
    SceneLibrary& library() { return *library_; }

    // --- Objects ---
    // A new empty object, a root of the active scene or a child of parent.
    SceneObject& CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // A copy of a template placed where the template is (or at position and rotation), with no
    // parent unless one is given. References inside the copy point into the copy.
    SceneObject& Copy(const TemplateRef& source);
    SceneObject& Copy(const TemplateRef& source, const glm::vec3& position, const glm::quat& rotation);
    SceneObject& Copy(const SceneObject& original, SceneObject* parent = nullptr);
    // Roots of the active scene in scene order, then the objects kept across loads.
    std::vector<SceneObject*> Roots() const;
    // An object by path "/Root/Child/..." in the loaded scenes, or nullptr.
    SceneObject* Find(const std::string& path) const;
    // Live objects with a tag, in scene order.
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
    SceneObject* FindWithTag(const std::string& tag) const;
    // The first component of a type on a live object (or on any object) of the loaded scenes.
    template <typename T>
    T* FindComponent(bool include_not_live = false) const;
    template <typename T>
    std::shared_ptr<T> FindComponentShared(bool include_not_live = false) const;
    Component* FindComponent(const ComponentType& type, bool include_not_live = false) const;
    // In a loaded scene, and live unless not-live ones are wanted too.
    static bool Findable(const Component& c, bool include_not_live) {
        return !HasLeft(c) && (include_not_live || c.objectOrNull()->live());
    }
    // Attach a new component; its creation handler runs at once.
    Component& AddComponent(SceneObject& object, const ComponentType& type);
    std::size_t objectCount() const { return objectCount_; }

    // --- Services ---
    Log& log() { return log_; }
    Random& random() { return random_; }
    KeyValueStore& store() { return *store_; }
    // Open an address in the system browser or store; refused ones are logged.
    void OpenAddress(const std::string& address);
    void SetOpener(std::unique_ptr<Opener> opener) { opener_ = std::move(opener); }
    Opener& opener() { return *opener_; }
    const glm::vec2& pointerPosition() const { return pointer_; }
    void SetPointerPosition(const glm::vec2& position) { pointer_ = position; }

    // A service of the frame, found by its type.
    template <typename S>
    S* service() const {
        const std::size_t slot = ServiceSlot<S>();
        return slot < services_.size() ? static_cast<S*>(services_[slot].get()) : nullptr;
    }
    // Add a service, or replace the one of the same type in its place in the frame.
    template <typename S>
    S& AddService(std::unique_ptr<S> service) {
        S& s = *service;
        const std::size_t index = ServiceSlot<S>();
        if (index >= services_.size()) services_.resize(index + 1);
        auto& slot = services_[index];
        if (slot)
            std::replace(serviceOrder_.begin(), serviceOrder_.end(), slot.get(),
                         static_cast<EngineService*>(&s));
        else
            serviceOrder_.push_back(&s);
        slot = std::move(service);
        return s;
    }

    // --- Handler dispatch ---
    // Game code (handlers, routines, delayed calls, bindings, listeners) runs inside Guard. Whatever
    // it throws, a GameError, another exception or a value that is none, ends that one call and
    // becomes one log line, "error: TYPE on /PATH, HANDLER: what went wrong" ("error: the game,
    // ..." without a component), and the game goes on with the next call. While game code runs, a
    // scene load it asks for waits for the end of the frame.
    template <typename F>
    void Guard(const Component* component, const char* what, F&& fn) {
        const GameCodeScope scope(gameCodeDepth_);
        try {
            fn();
        } catch (...) {
            ReportCaught(component, what);
        }
    }
    // The log line of a failure, and of the exception being handled (call it inside a catch).
    void ReportFailure(const Component* component, const char* what, const std::string& message);
    void ReportCaught(const Component* component, const char* what);
    // Tell the enabled components of a live object about a trigger entry or exit, or a collision.
    void TellTriggerEntry(SceneObject& object, Collider& other);
    void TellTriggerLeave(SceneObject& object, Collider& other);
    void TellCollision(SceneObject& object, const Collision& collision);
    // Call a registered operation by name; fails when the type has no such operation.
    Status CallOperation(Component& component, const std::string& name, const std::vector<Value>& args);

    Scheduler& scheduler() { return *scheduler_; }

    // Used by SceneObject and Component.
    void SetActive(SceneObject& object, bool active);
    void SetEnabled(Component& component, bool enabled);
    void Destroy(SceneObject& object);
    void KeepAcrossLoads(SceneObject& object);
    void SetParent(SceneObject& object, SceneObject* parent);
    // Used by the scene loader: adopt a tree built from scene data into the active scene (or as
    // a template prototype), then run its creation handlers in scene order.
    void AdoptIntoScene(const std::vector<std::shared_ptr<SceneObject>>& roots);
    std::shared_ptr<SceneObject> NewDetachedObject(const std::string& name);
    std::shared_ptr<Component> NewDetachedComponent(SceneObject& object, const ComponentType& type);
    void MarkPrototype(SceneObject& root);

private:
    // Counts game code running now, however it ends.
    class GameCodeScope {
    public:
        explicit GameCodeScope(int& depth) : depth_(depth) { ++depth_; }
        ~GameCodeScope() { --depth_; }
        GameCodeScope(const GameCodeScope&) = delete;
        GameCodeScope& operator=(const GameCodeScope&) = delete;

    private:
        int& depth_;
    };

    void PhysicsSteps();
    void FrameHandlers();
    // One pass of handlers over the components of its list.
    void RunStartedHandlers(Component::Pass pass);
    // A component enabled on a live object joins the lists of the passes it takes part in; one
    // that stops being so leaves them all.
    void JoinLists(Component& c);
    void LeaveLists(Component& c);
    void EndOfFrame();
    void RemoveDestroyed();
    void RefreshLive(SceneObject& object);
    void NotifyEnabledState(Component& component);
    void Settle(SceneObject& object, bool in_scene);
    void RefuseIfLeaving(const SceneObject& target, const char* what) const;
    void CreateHandlers(SceneObject& root);
    void Remove(SceneObject& object);
    void RemoveTree(SceneObject& object);
    // Remove every root of the list, and the roots that leaving handlers add to it.
    void RemoveRoots(std::vector<std::shared_ptr<SceneObject>>& roots);
    void ForgetLeftComponents();
    Status LoadSceneNow(const std::string& name);
    // A copy of the tree, not yet in any scene, with its inner references pointing into it.
    std::shared_ptr<SceneObject> CopyDetached(const SceneObject& original);
    std::shared_ptr<SceneObject> CopyTree(
        const SceneObject& original,
        std::unordered_map<const SceneObject*, std::shared_ptr<SceneObject>>& map,
        std::unordered_map<const Component*, std::shared_ptr<Component>>& comps);
    std::vector<std::shared_ptr<SceneObject>>& RootListOf(const SceneObject& object);
    // The first root of that name, of the active scene and then of the objects kept across loads.
    SceneObject* FindRoot(std::string_view name) const;
    template <typename T>
    void ForEachLiveComponent(const SceneObject& object, T&& fn);

    std::optional<ScopedServices> installed_;  // first in, last out: handlers run while the engine winds down
    Log log_;
    Random random_;
    std::unique_ptr<KeyValueStore> ownStore_;
    KeyValueStore* store_;
    std::unique_ptr<Opener> opener_;
    std::unique_ptr<SceneLibrary> library_;
    std::unique_ptr<Scheduler> scheduler_;
    // A number for each service type, handed out the first time the type is named, so that
    // service<S>() indexes instead of hashing the type (tweens look theirs up at every start).
    static std::size_t NewServiceSlot();
    template <typename S>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NewServiceSlot();
        return slot;
    }
    std::vector<std::unique_ptr<EngineService>> services_;  // by slot; empty where not installed
    std::vector<EngineService*> serviceOrder_;

    std::string sceneName_;
    std::vector<std::shared_ptr<SceneObject>> sceneRoots_;
    std::vector<std::shared_ptr<SceneObject>> keptRoots_;
    std::vector<std::shared_ptr<Component>> components_;  // scene order, then creation order
    // Live and enabled components waiting for their first frame, and those that have had it, by
    // the passes their types may implement.
    HandlerList firstFrames_;
    std::array<HandlerList, Component::kPasses> passLists_;
    bool componentsLeft_ = false;  // some of components_ have left since they were last forgotten
    std::vector<std::shared_ptr<SceneObject>> destroyQueue_;
    std::string pendingLoad_;
    bool loadRequested_ = false;
    long long sceneLoads_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::size_t objectCount_ = 0;

    double time_ = 0;
    double frameDuration_ = 1.0 / 60.0;
    double timeScale_ = 1;
    double physicsAccumulator_ = 0;
    long long frame_ = 0;
    bool inFrame_ = false;
    std::function<void()> frameEnd_;
    int gameCodeDepth_ = 0;  // handlers, routines, calls and bindings running now
    glm::vec2 pointer_{0.0f};
};

template <typename T>
T* Engine::FindComponent(bool include_not_live) const {
    return FindComponentShared<T>(include_not_live).get();
}

template <typename T>
std::shared_ptr<T> Engine::FindComponentShared(bool include_not_live) const {
    for (const auto& c : components_)
        if (auto t = std::dynamic_pointer_cast<T>(c))
            if (Findable(*c, include_not_live)) return t;
    return nullptr;
}

template <typename T>
T& SceneObject::Add() {
    return static_cast<T&>(engine_->AddComponent(*this, Types().Of<T>()));
}

}  // namespace platform
