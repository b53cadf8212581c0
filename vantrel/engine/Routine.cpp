/*
 * Suspends and resumes routines by recording in the shared RoutineState which coroutine to resume
 * next and when. A wait stores its condition and returns control to the scheduler, while awaiting
 * a child or finishing one passes control directly between coroutine frames and moves
 * state->current along.
 */
#include "vantrel/engine/Routine.h"

#include "vantrel/engine/Runtime.h"

namespace Vantrel::Engine {

void Routine::WaitAwaiter::await_suspend(Handle h) const noexcept {
    RoutineState* state = h.promise().state;
    state->current = h;
    const Runtime& rt = *state->runtime;
    // With WaitForSeconds(0) wakeAt is already reached; this frame number still holds the routine
    // back until a later frame.
    state->suspendFrame = rt.FrameCount();
    switch (kind) {
        case Kind::Frame:
            state->wait = RoutineState::Wait::Frame;
            break;
        case Kind::GameTime:
            state->wait = RoutineState::Wait::GameTime;
            state->wakeAt = rt.GameTime() + seconds;
            break;
        case Kind::RealTime:
            state->wait = RoutineState::Wait::RealTime;
            state->wakeAt = rt.RealTime() + seconds;
            break;
    }
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    RoutineState* state = parent.promise().state;
    child.promise().state = state;
    child.promise().parent = parent;
    state->current = child;
    return child;  // the child's first step runs now
}

void Routine::ChildAwaiter::await_resume() {
    // A child's exception surfaces in the parent at its co_await.
    if (child && child.promise().error)
        std::rethrow_exception(child.promise().error);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (Handle parent = h.promise().parent) {
        h.promise().state->current = parent;
        return parent;
    }
    // Without a parent, control returns to Runtime::resumeRoutine, which reads done() and the
    // error before it destroys the frame.
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle)
            handle.destroy();
        handle = other.release();
    }
    return *this;
}

bool RoutineHandle::IsRunning() const {
    return state && !state->finished;
}

void RoutineHandle::Stop() const {
    if (state)
        Runtime::stopRoutine(*state);
}

}  // namespace Vantrel::Engine
