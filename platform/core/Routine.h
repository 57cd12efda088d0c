#pragma once

#include <exception>
#include <utility>

#include "platform/port/Coroutine.h"

namespace lapout {

// A timed routine: a coroutine that waits seconds of game time between its
// steps. Write it as a member function returning Routine and containing
// `co_await WaitSeconds{s};`, and start it with Component::StartRoutine.
// The routine does not run until the engine takes it; the engine then runs it
// to its first wait at once.
class Routine {
  public:
    struct promise_type {
        float waitSeconds = 0.0f;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    // Runs to the next wait or the end; rethrows what the body threw.
    void Resume() {
        handle_.resume();
        if (handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }
    float PendingWait() const { return handle_.promise().waitSeconds; }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// `co_await WaitSeconds{0.5f};` resumes in the first frame whose game time is
// at least the time of the wait plus 0.5.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
    void await_resume() const noexcept {}
};

}  // namespace lapout
