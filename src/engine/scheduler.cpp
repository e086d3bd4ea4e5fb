/*
 * Keeps suspended routines and delayed calls in two lists, each entry holding its component weakly
 * so that waiting does not keep it alive. A routine runs in Start up to its first wait, where the
 * awaiter writes into the promise what it waits for; RunDue later asks IsDue and resumes it.
 * RunDue handles routines first, then calls, so a call made by a routine with no delay runs in the
 * same RunDue. Emptied routine slots stay in the list until the passes are over, because code run
 * by a pass may add to it.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/engine.h"

namespace platform {

namespace {
// A routine that waits zero seconds forever would hold the frame; past this many resumes in one
// frame it is ended.
constexpr int kMaxPassesPerFrame = 1000;
}  // namespace

void Wait::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.waitStart = p.scheduler->now();
    p.waitSeconds = seconds;
    // Clears the mark of an earlier NextFrame wait; a value of 0 or more would make IsDue ignore
    // the seconds.
    p.waitFrame = -1;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.waitFrame = p.scheduler->frame();
}

// Frames still suspended belong to the scheduler, so their locals are destroyed here. An empty
// slot has had its frame freed already.
Scheduler::~Scheduler() {
    for (auto& w : routines_)
        if (w.handle) w.handle.destroy();
}

double Scheduler::now() const {
    return engine_.time();
}
long long Scheduler::frame() const {
    return engine_.frameCount();
}

// Counts handles, not slots, as ended routines leave empty slots until RunDue erases them.
std::size_t Scheduler::waitingRoutines() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const Waiting& w) { return bool(w.handle); }));
}

// Being live is not enough: an object that is live under another epoch than the recorded one does
// not get its old routines back.
bool Scheduler::StillLive(const Component& owner, std::uint64_t epoch) const {
    const SceneObject* o = owner.objectOrNull();
    return o && o->live() && o->liveEpoch() == epoch;
}

// The slack lets a wait end on the frame whose summed time falls a rounding error short. A wait of
// 0.5 begun at 2.0 is over once now() reaches 2.5 less the slack; a wait of 0 is over at once.
bool Scheduler::WaitIsOver(double start, double seconds) const {
    return now() - start + Engine::kTimeSlack >= seconds;
}

bool Scheduler::IsDue(const Routine::promise_type& p) const {
    if (p.waitFrame >= 0) return frame() > p.waitFrame;
    return WaitIsOver(p.waitStart, p.waitSeconds);
}

bool Scheduler::IsDue(const DelayedCall& call) const {
    return WaitIsOver(call.start, call.seconds);
}

void Scheduler::Finish(Routine::Handle handle, const Component& owner) {
    // The promise lives in the coroutine frame, so the error is copied out before destroy frees
    // it.
    std::exception_ptr error = handle.promise().error;
    handle.destroy();
    if (!error) return;
    try {
        // ReportCaught is not passed the error; throwing it again makes it the exception being
        // handled during that call.
        std::rethrow_exception(error);
    } catch (...) {
        engine_.ReportCaught(&owner, "timed routine");
    }
}

void Scheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    const SceneObject* o = owner.objectOrNull();
    if (!o || !o->live()) {
        h.destroy();
        return;
    }
    // Must be set before the first resume, since await_suspend reads the clock through it.
    h.promise().scheduler = this;
    // Read before the first step runs: if that step makes the object leave and return under a new
    // epoch, the routine is ended at the next pass.
    const std::uint64_t epoch = o->liveEpoch();
    h.resume();
    if (h.done()) {
        Finish(h, owner);
        return;
    }
    routines_.push_back({h, owner.weak_from_this(), epoch});
}

bool Scheduler::ResumeDueRoutines() {
    bool resumed = false;
    // Index loop: routines started while others resume are appended and looked at in this pass.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        // Copied out of the list, because a resumed routine may start others and the append can
        // move the elements.
        Routine::Handle h = routines_[i].handle;
        if (!h) continue;
        // Holds the component for the whole resume, even if the routine drops the last other
        // reference to it.
        std::shared_ptr<Component> owner = routines_[i].owner.lock();
        if (!owner || !StillLive(*owner, routines_[i].liveEpoch)) {
            h.destroy();
            routines_[i].handle = {};
            continue;
        }
        if (!IsDue(h.promise())) continue;
        resumed = true;
        h.resume();
        if (h.done()) {
            // Emptied before Finish frees the frame, so no slot is left with a dangling handle
            // while the error is reported.
            routines_[i].handle = {};
            Finish(h, *owner);
        }
    }
    return resumed;
}

void Scheduler::CallLater(Component& owner, std::string operation, double seconds) {
    // Checked now, so a wrong name is reported where the call is made and not when the delay ends.
    if (!owner.type().FindOperation(operation, 0)) {
        engine_.ReportFailure(&owner, "delayed call",
                              "it has no operation \"" + operation + "\" without arguments");
        return;
    }
    calls_.push_back({owner.weak_from_this(), std::move(operation), now(), seconds});
}

void Scheduler::RunDue() {
    int pass = 0;
    // Passes repeat because a zero-second wait is due again at once, while a NextFrame wait is not
    // due until the frame count grows. After pass 1000 the routines still due are reported and
    // ended; the others keep waiting.
    while (ResumeDueRoutines()) {
        if (++pass < kMaxPassesPerFrame) continue;
        for (auto& w : routines_) {
            if (!w.handle || !IsDue(w.handle.promise())) continue;
            if (auto owner = w.owner.lock())
                engine_.ReportFailure(owner.get(), "timed routine",
                                      "it waited zero seconds too often in one frame");
            w.handle.destroy();
            w.handle = {};
        }
        break;
    }
    std::erase_if(routines_, [](const Waiting& w) { return !w.handle; });

    // A call whose object has left will never run; let its component go now.
    std::erase_if(calls_, [](const DelayedCall& call) {
        std::shared_ptr<Component> owner = call.owner.lock();
        return !owner || HasLeft(*owner);
    });
    // Calls that come due while these run (a zero delay) run in this frame too, up to a point.
    int ran = 0;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (!IsDue(calls_[i])) continue;
        // Taken out of the list before it runs, as the operation may itself add calls and move the
        // elements.
        DelayedCall call = std::move(calls_[i]);
        calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(i));
        // Stays on the same index after the erase. At 0 the unsigned index wraps round and the
        // loop's increment brings it back to 0.
        --i;
        std::shared_ptr<Component> owner = call.owner.lock();
        if (!owner || HasLeft(*owner)) continue;
        if (++ran > kMaxPassesPerFrame) {
            engine_.ReportFailure(owner.get(), "delayed call",
                                  "calls without delay came too often in one frame");
            // Call 1001 is reported and not run, and every other call due now is dropped with it,
            // whoever owns it. Calls with time left stay.
            std::erase_if(calls_, [this](const DelayedCall& c) { return IsDue(c); });
            break;
        }
        engine_.Guard(owner.get(), "delayed call", [&] {
            // A failed status is thrown so that it reaches Guard the same way as an exception from
            // the operation.
            Status s = engine_.CallOperation(*owner, call.operation, {});
            if (!s) throw GameError(s.error());
        });
    }
}

}  // namespace platform
