#pragma once
// A moment a service waits for: at least some seconds of game time after it was set, and never in
// the frame that set it, so that a callback never arrives inside the call that asked for it.

#include "engine/engine.h"

namespace platform {

class DueTime {
public:
    DueTime(const Engine& engine, double seconds)
        : start_(engine.time()), seconds_(seconds), frame_(engine.frameCount()) {}

    bool Reached(const Engine& engine) const {
        return engine.frameCount() > frame_ && engine.time() - start_ + Engine::kTimeSlack >= seconds_;
    }
    // Seconds of game time since it was set.
    double Elapsed(const Engine& engine) const { return engine.time() - start_; }
    // Seconds of game time still to wait, never below 0 (what a countdown on screen shows).
    double Remaining(const Engine& engine) const {
        const double left = seconds_ - Elapsed(engine);
        return left > 0 ? left : 0;
    }

private:
    double start_;
    double seconds_;
    long long frame_;
};

}  // namespace platform
