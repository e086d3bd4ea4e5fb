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

private:
    double start_;
    double seconds_;
    long long frame_;
};

}  // namespace platform
