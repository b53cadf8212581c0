#pragma once
/// @file
/// Routines: time-sliced work driven by a Behaviour, written as C++20 coroutines.
///
///     Routine Blink(Light& light) {
///         for (;;) { light.Toggle(); co_await WaitForSeconds(0.5); }
///     }
///     RoutineHandle h = behaviour.StartRoutine(Blink(light));  // first step runs here
///
/// A routine waits for the next frame, for seconds of game time (scaled, frozen at time
/// scale 0) or of real time, or for another routine to finish (co_await Other()). Every wait
/// lasts at least until the next frame. A routine ends when it returns, when it is stopped
/// through its handle, or when its Behaviour is destroyed; an exception ends it and goes to
/// the engine log.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

namespace Vantrel::Engine {

class Behaviour;
class Runtime;
struct RoutineState;

/// Awaited in a routine: resumes once `seconds` of game time have passed (scaled by the time
/// scale, frozen at 0).
struct WaitForSeconds {
    double seconds;  ///< how long to wait
};
/// Awaited in a routine: resumes once `seconds` of real time have passed.
struct WaitForSecondsRealtime {
    double seconds;  ///< how long to wait
};
/// Awaited in a routine: resumes in the next frame.
struct NextFrame {};

/// The coroutine of a routine: what a routine function returns. Move-only; it owns the
/// coroutine until Behaviour::StartRoutine takes it, or a routine co_awaits it. Routines run on
/// the main thread, inside Runtime::Tick (their first step inside StartRoutine).
class Routine {
public:
    struct promise_type;
    /// The coroutine handle.
    using Handle = std::coroutine_handle<promise_type>;

    /// @cond
    struct WaitAwaiter {
        enum class Kind { Frame, GameTime, RealTime } kind;
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) const noexcept;
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        Handle child;
        explicit ChildAwaiter(Handle c) : child(c) {}
        ChildAwaiter(ChildAwaiter&& o) noexcept : child(o.child) { o.child = {}; }
        ChildAwaiter(const ChildAwaiter&) = delete;
        ~ChildAwaiter() {
            if (child)
                child.destroy();
        }
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        Handle parent;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        WaitAwaiter await_transform(WaitForSeconds w) const noexcept {
            return {WaitAwaiter::Kind::GameTime, w.seconds};
        }
        WaitAwaiter await_transform(WaitForSecondsRealtime w) const noexcept {
            return {WaitAwaiter::Kind::RealTime, w.seconds};
        }
        WaitAwaiter await_transform(NextFrame) const noexcept {
            return {WaitAwaiter::Kind::Frame, 0};
        }
        ChildAwaiter await_transform(Routine&& child) noexcept {
            return ChildAwaiter(child.release());
        }
    };
    /// @endcond

    /// Takes the coroutine over; `other` is left empty.
    Routine(Routine&& other) noexcept : handle(other.release()) {}
    /// Destroys the coroutine held and takes over `other`'s.
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle)
            handle.destroy();
    }

    /// Gives the coroutine up without destroying it (for the scheduler).
    Handle release() noexcept {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

/// A started routine. Copies refer to the same routine; stopping a routine that has ended,
/// or stopping twice, is harmless.
class RoutineHandle {
public:
    RoutineHandle() = default;
    /// Whether the routine has neither ended nor been stopped.
    bool IsRunning() const;
    /// Stops the routine where it waits: it never resumes. Main thread.
    void Stop() const;
    /// IsRunning().
    explicit operator bool() const { return IsRunning(); }

private:
    friend class Runtime;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state(std::move(s)) {}
    std::shared_ptr<RoutineState> state;
};

/// @cond
/// What the scheduler keeps for one started routine.
struct RoutineState {
    enum class Wait { None, Frame, GameTime, RealTime };
    Runtime* runtime = nullptr;
    Behaviour* owner = nullptr;
    Routine::Handle root;     ///< owns the outermost coroutine frame
    Routine::Handle current;  ///< the innermost coroutine, the one to resume
    Wait wait = Wait::None;
    double wakeAt = 0;
    std::uint64_t suspendFrame = 0;
    bool running = false;
    bool finished = false;
};
/// @endcond

}  // namespace Vantrel::Engine
