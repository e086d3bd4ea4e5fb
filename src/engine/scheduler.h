#pragma once
// Runs the timed routines and delayed calls of step 4 of a frame.

#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"

namespace platform {

class Component;
class Engine;

class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Run the routine's first step now and keep it while it waits.
    void Start(Component& owner, Routine routine);
    // Call owner's operation by name after seconds of game time.
    void CallLater(Component& owner, std::string operation, double seconds);
    // Resume the routines whose wait has run out, then run the delayed calls that are due; end the
    // routines whose object stopped being live.
    void RunDue();

    double now() const;
    long long frame() const;
    std::size_t waitingRoutines() const;
    std::size_t pendingCalls() const { return calls_.size(); }

private:
    struct Waiting {
        Routine::Handle handle;
        std::weak_ptr<Component> owner;
        std::uint64_t liveEpoch;
    };
    struct DelayedCall {
        std::weak_ptr<Component> owner;
        std::string operation;
        double start;
        double seconds;
    };

    bool StillLive(const Component& owner, std::uint64_t epoch) const;
    bool WaitIsOver(double start, double seconds) const;
    bool IsDue(const Routine::promise_type& p) const;
    bool IsDue(const DelayedCall& call) const;
    // A routine has run to its end: free it and report what it threw.
    void Finish(Routine::Handle handle, const Component& owner);
    bool ResumeDueRoutines();

    Engine& engine_;
    std::vector<Waiting> routines_;
    std::vector<DelayedCall> calls_;
};

}  // namespace platform
