/*
 * Runs the frame loop and carries calls from the engine into game code. RunFrame advances the
 * clock once, then runs physics steps, handlers, due routines and services, and leaves object
 * removal and a requested scene load to the end of the frame. A component waits in the first-frame
 * list, then moves to one list per pass, from which it drops out once it proves to have no handler
 * for that pass. Handlers run inside Guard, whose failures reach the log through ReportCaught and
 * ReportFailure.
 */
#include "engine/engine.h"

#include <atomic>

#include "engine/scene_library.h"
#include "engine/scheduler.h"

namespace platform {

namespace {
// Read once by each engine, at the end of its constructor, so setting it later does not change
// engines that already exist. While it is null, an engine starts with no frame services.
ServiceInstaller serviceInstaller = nullptr;
}  // namespace

void SetServiceInstaller(ServiceInstaller installer) {
    serviceInstaller = installer;
}

// The counter is shared by the whole process, so a service type has the same slot in every engine.
// It is atomic because two threads may each name a new type at once.
std::size_t Engine::NewServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// The library and the scheduler receive this engine before the members declared after them, such
// as the root lists and the clock, are constructed. Their constructors may keep the reference but
// must not use those members.
Engine::Engine(EngineSettings settings)
    : random_(settings.seed),
      opener_(std::make_unique<RecordingOpener>()),
      library_(std::make_unique<SceneLibrary>(*this, settings.assets)),
      scheduler_(std::make_unique<Scheduler>(*this)) {
    log_.SetEcho(settings.echoLog);
    // A store passed in stays the caller's and has to outlive the engine; ownStore_ is filled only
    // when none is given.
    if (settings.store) {
        store_ = settings.store;
    } else {
        ownStore_ = MakeMemoryStore();
        store_ = ownStore_.get();
    }
    // A new run: statics of the game start from their program-start values.
    Types().ResetAllStatics();
    installed_.emplace(Services{this, store_, &log_});
    if (serviceInstaller) serviceInstaller(*this);
}

Engine::~Engine() {
    // Leaving handlers still run, with every service in place.
    RemoveRoots(sceneRoots_);
    RemoveRoots(keptRoots_);
    // Statics that name components of this run must not outlive it.
    Types().ResetAllStatics();
    // Components are released while the scheduler still exists, since scheduler() dereferences a
    // null pointer after the reset below.
    components_.clear();
    scheduler_.reset();
}

void Engine::RunFrame() {
    inFrame_ = true;
    ++frame_;
    // Read once, so a handler that changes the time scale or frame duration affects the next
    // frame, not the rest of this one.
    const double dt = deltaTime();
    time_ += dt;
    physicsAccumulator_ += dt;

    PhysicsSteps();
    FrameHandlers();
    scheduler_->RunDue();
    for (EngineService* s : serviceOrder_) s->Advance(dt);
    RunStartedHandlers(Component::kLateFramePass);
    EndOfFrame();
    // Cleared before the listener is called, so inFrame() is already false there.
    inFrame_ = false;
    if (frameEnd_) frameEnd_();
}

void Engine::RunFrames(long long count) {
    for (long long i = 0; i < count; ++i) RunFrame();
}

void Engine::RunFor(double seconds) {
    // The slack absorbs rounding: six frames of 1/60 s may sum to a hair under 0.1, and a seventh
    // would then run. With a running clock, zero or negative seconds run no frame.
    const double until = time_ + seconds - kTimeSlack;
    // A frozen clock never gets there; one frame still runs so handlers see the request.
    if (deltaTime() <= 0) {
        RunFrame();
        return;
    }
    while (time_ < until) RunFrame();
}

namespace {
struct PassInfo {
    const char* what;
    void (Component::*handler)();
};
}  // namespace

void Engine::RunStartedHandlers(Component::Pass pass) {
    // Indexed by Component::Pass, so the entries must keep the order of that enum; a pass added
    // there without an entry here would have null pointers.
    static constexpr PassInfo kPasses[Component::kPasses] = {
        {"physics-step handler", &Component::OnPhysicsStep},
        {"per-frame handler", &Component::OnFrame},
        {"late per-frame handler", &Component::OnLateFrame},
    };
    const PassInfo& info = kPasses[pass];
    HandlerList& list = passLists_[pass];
    // Components added during the pass have not had their first frame, so none is in the list.
    list.ForEach([&](Component& c) {
        Guard(&c, info.what, [&] { (c.*info.handler)(); });
        // A default handler marks its pass when reached, so a component without its own is called
        // once and then dropped. For kFramePass, value 1, the mark is bit 2, and JoinLists skips
        // that list from then on.
        if (!c.MayImplement(pass)) list.Remove(c.order_);
    });
}

void Engine::JoinLists(Component& c) {
    if (!c.firstFrameDone_) {
        firstFrames_.Insert(c, c.order_);
        return;
    }
    for (int pass = 0; pass < Component::kPasses; ++pass)
        if (c.MayImplement(static_cast<Component::Pass>(pass))) passLists_[pass].Insert(c, c.order_);
}

// Also asks lists that do not hold the component, such as those of passes it dropped out of.
void Engine::LeaveLists(Component& c) {
    firstFrames_.Remove(c.order_);
    for (HandlerList& list : passLists_) list.Remove(c.order_);
}

void Engine::PhysicsSteps() {
    // Leftover time carries over. At 60 fps the first frame has 0.0167 s and runs no step; the
    // second reaches 0.0333, runs one and keeps 0.0133. Six frames give five steps, the last one
    // relying on the slack. A long frame runs several.
    while (physicsAccumulator_ + kTimeSlack >= kPhysicsStep) {
        physicsAccumulator_ -= kPhysicsStep;
        RunStartedHandlers(Component::kPhysicsStepPass);
        for (EngineService* s : serviceOrder_) s->Simulate(kPhysicsStep);
    }
}

void Engine::FrameHandlers() {
    // Components enabled by a first-frame handler further down the list get theirs in this pass too.
    firstFrames_.ForEach([this](Component& c) {
        firstFrames_.Remove(c.order_);
        // Set before JoinLists, which would otherwise put the component back among the first
        // frames. Joining before the handler runs lets a handler that disables its own component
        // take it out of the pass lists again, and a handler that throws still counts as done.
        c.firstFrameDone_ = true;
        JoinLists(c);
        Guard(&c, "first-frame handler", [&c] { c.OnFirstFrame(); });
    });
    RunStartedHandlers(Component::kFramePass);
}

void Engine::RemoveDestroyed() {
    // Objects destroyed by destruction handlers leave in the same pass.
    while (!destroyQueue_.empty()) {
        // Taken out whole because removal runs game code that may queue more objects, which would
        // upset a loop over the live vector. The new ones wait for the next round.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        // An object can be queued twice or leave along with an earlier one, so those already gone
        // are skipped.
        for (auto& object : queue)
            if (!object->hasLeft()) Remove(*object);
    }
    ForgetLeftComponents();
}

void Engine::EndOfFrame() {
    RemoveDestroyed();
    if (loadRequested_) {
        // Flag and name are both taken before loading, so a request made by game code during the
        // load is kept for the next end of frame.
        loadRequested_ = false;
        const std::string name = std::move(pendingLoad_);
        Status s = LoadSceneNow(name);
        if (!s) log_.Write(s.error());
    }
}

void Engine::ReportFailure(const Component* component, const char* what, const std::string& message) {
    std::string line = "error: ";
    line += component ? component->LogName() : std::string("the game");
    line += ", ";
    line += what;
    line += ": ";
    line += message;
    log_.Write(std::move(line));
}

void Engine::ReportCaught(const Component* component, const char* what) {
    try {
        // Rethrows the exception being handled to sort it by type; with none in flight, a bare
        // throw ends the program.
        throw;
    } catch (const std::exception& e) {
        ReportFailure(component, what, e.what());
    } catch (...) {
        ReportFailure(component, what, "threw a value that is not an exception");
    }
}

template <typename F>
void Engine::ForEachLiveComponent(const SceneObject& object, F&& fn) {
    if (!object.live()) return;
    // Components are only ever added to an object, and none leaves while game code runs: the tell
    // goes to those the object had when it began, whatever a handler adds.
    const std::size_t count = object.components_.size();
    // Goes by index because a handler that adds a component may reallocate the vector. The state
    // is tested at each turn, so a component disabled by an earlier handler is passed over.
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *object.components_[i];
        if (c.liveAndEnabled()) fn(c);
    }
}

void Engine::TellTriggerEntry(SceneObject& object, Collider& other) {
    ForEachLiveComponent(
        object, [&](Component& c) { Guard(&c, "trigger entry handler", [&] { c.OnTriggerEntry(other); }); });
}

void Engine::TellTriggerLeave(SceneObject& object, Collider& other) {
    ForEachLiveComponent(
        object, [&](Component& c) { Guard(&c, "trigger leave handler", [&] { c.OnTriggerLeave(other); }); });
}

void Engine::TellCollision(SceneObject& object, const Collision& collision) {
    ForEachLiveComponent(
        object, [&](Component& c) { Guard(&c, "collision handler", [&] { c.OnCollision(collision); }); });
}

Status Engine::CallOperation(Component& component, const std::string& name, const std::vector<Value>& args) {
    const OperationInfo* op = component.type().FindOperation(name, args.size());
    if (!op) {
        if (component.type().HasOperationNamed(name))
            return Status::Fail(component.typeName() + "." + name + " takes no " +
                                std::to_string(args.size()) +
                                (args.size() == 1 ? " argument" : " arguments"));
        return Status::Fail(component.typeName() + " has no operation \"" + name + "\"");
    }
    // Runs without a guard of its own: a failed Status covers only the lookup, and whatever the
    // operation throws goes to the caller.
    op->call(component, args);
    return {};
}

void Engine::OpenAddress(const std::string& address) {
    // A refused address never reaches the opener, and the caller learns of it only from the log.
    if (!IsOpenableAddress(address)) {
        log_.Write("Refused to open \"" + address + "\": only http, https and store addresses are opened");
        return;
    }
    opener_->Open(address);
}

}  // namespace platform
