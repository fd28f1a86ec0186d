#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// A routine is a coroutine that a component starts and the frame resumes. It takes its arguments by value
// and is never a capturing lambda: both would dangle at its first wait.

namespace drennholt {

class Clock;

/// What a suspended routine is waiting for. Made by `Seconds`, `Until` and the others below.
struct Wait {
    enum class Kind { Frame, PhysicsStep, Time, RealTime, Condition };

    Kind kind = Kind::Frame;
    double time = 0;
    std::function<bool()> condition;

    bool await_ready() const { return false; }
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> frame) {
        return frame.promise().thread->Suspend(*this, frame);
    }
    void await_resume() const {}
};

inline Wait NextFrame() {
    return {};
}
/// Resumes after the next fixed step's physics and contacts.
inline Wait NextPhysicsStep() {
    return {Wait::Kind::PhysicsStep};
}
/// Scaled time. Always waits at least until the next frame.
Wait Seconds(double seconds);
Wait RealSeconds(double seconds);
/// Asks at once, and goes straight on if the answer is yes; then once a frame.
inline Wait Until(std::function<bool()> condition) {
    return {Wait::Kind::Condition, 0, std::move(condition)};
}

namespace detail {

/// A started routine together with the routines that it awaits.
struct RoutineThread {
    ~RoutineThread();

    bool Suspend(const Wait& next, std::coroutine_handle<> frame);
    /// False when the wait is surely not over, without asking any condition.
    bool MayBeDue(const Clock& clock, bool afterPhysics) const;
    /// Runs to the next wait, unless a condition still holds it. Throws what the routine let out.
    void Resume();
    void Stop();

    std::coroutine_handle<> outermost;
    std::coroutine_handle<> innermost;
    Wait wait;
    std::int64_t waitingSince = 0;
    std::exception_ptr error;
    bool executing = false;
    bool ended = false;
};

struct PromiseBase {
    struct ReturnToCaller {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> frame) const noexcept {
            return frame.promise().Finish();
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const { return {}; }
    ReturnToCaller final_suspend() const noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }

    /// Gives the frame to go on with.
    std::coroutine_handle<> Finish() noexcept;

    RoutineThread* thread = nullptr;
    std::coroutine_handle<> caller;
    std::exception_ptr error;
};

template <class T>
struct Promise : PromiseBase {
    void return_value(T value) { result.emplace(std::move(value)); }
    T Take() { return std::move(*result); }

    std::optional<T> result;
};

template <>
struct Promise<void> : PromiseBase {
    void return_void() const {}
    void Take() const {}
};

} // namespace detail

/// A routine with a result. Calling one does nothing until it is started or awaited; an awaited one gives
/// its result or its exception to the routine that awaits it, and ends when that one is stopped.
template <class T>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::Promise<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    Task(Task&& other) noexcept : frame(std::exchange(other.frame, {})) {}
    ~Task() {
        if (frame)
            frame.destroy();
    }

    bool await_ready() const { return false; }

    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> caller) {
        frame.promise().caller = caller;
        frame.promise().thread = caller.promise().thread;
        if (frame.promise().thread->ended)
            return std::noop_coroutine();
        return frame;
    }

    T await_resume() {
        if (frame.promise().error)
            std::rethrow_exception(frame.promise().error);
        return frame.promise().Take();
    }

private:
    friend class Component;

    explicit Task(std::coroutine_handle<promise_type> frame) : frame(frame) {}

    std::coroutine_handle<promise_type> frame;
};

using Routine = Task<void>;

/// Watches or stops a started routine. Dropping the handle does not stop it. Awaiting the handle waits for
/// the routine to end.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsRunning() const;
    /// A routine that is stopped from inside itself goes on to its next wait, and ends there.
    void Stop() const;

    Wait operator co_await() const {
        return Until([handle = *this] { return !handle.IsRunning(); });
    }

private:
    friend class Component;

    explicit RoutineHandle(std::weak_ptr<detail::RoutineThread> thread) : thread(std::move(thread)) {}

    std::weak_ptr<detail::RoutineThread> thread;
};

} // namespace drennholt
