#pragma once
// Timed routines: coroutines started on a component that wait seconds of scaled game time or one
// frame. The first step runs at once when the routine is started; it ends when its component's
// object stops being live and is not resumed if the object comes back.
//
//     platform::Routine GameManager::OffFadePanel() {
//         FadePanel->SetActive(true);
//         co_await platform::Wait(2);
//         FadePanel->SetActive(false);
//     }

#include <coroutine>
#include <exception>
#include <utility>

namespace platform {

class Scheduler;

class Routine {
public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        Scheduler* scheduler = nullptr;
        double waitStart = 0;      // game time when the current wait began
        double waitSeconds = 0;    // length of the current wait
        long long waitFrame = -1;  // frame in which a one-frame wait began; -1 for a timed wait
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hand the coroutine over to whoever runs it.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Wait a number of seconds of scaled game time.
struct Wait {
    explicit Wait(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Wait until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace platform
