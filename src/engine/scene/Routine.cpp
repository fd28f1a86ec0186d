/*
 * Runs a coroutine and the ones it awaits as a single thread. `Suspend` records what the innermost
 * frame waits for, `MayBeDue` rules out waits that are surely not over, and `Resume` carries on.
 * When an awaited routine finishes, `Finish` hands control to its caller; the outermost one marks
 * the thread ended instead, and `Resume` then destroys the frames and rethrows any error.
 */
#include "engine/scene/Routine.h"

#include "engine/scene/Device.h"

namespace drennholt {

Wait Seconds(double seconds) {
    return {Wait::Kind::Time, Time().Now() + seconds};
}
Wait RealSeconds(double seconds) {
    return {Wait::Kind::RealTime, Time().UnscaledNow() + seconds};
}

namespace detail {

RoutineThread::~RoutineThread() {
    Stop();
}

bool RoutineThread::Suspend(const Wait& next, std::coroutine_handle<> frame) {
    // Returning false lets the coroutine go straight on. `ended` is read again because the
    // condition may itself stop the routine, which must then stay suspended.
    if (!ended && next.condition && next.condition())
        return ended;
    wait = next;
    waitingSince = Time().Frame();
    innermost = frame;
    return true;
}

bool RoutineThread::MayBeDue(const Clock& clock, bool afterPhysics) const {
    if (ended || afterPhysics != (wait.kind == Wait::Kind::PhysicsStep))
        return false;
    const bool laterFrame = clock.Frame() > waitingSince;
    switch (wait.kind) {
    case Wait::Kind::Frame: return laterFrame;
    case Wait::Kind::Time: return laterFrame && clock.Now() + Clock::kSlack >= wait.time;
    case Wait::Kind::RealTime: return laterFrame && clock.UnscaledNow() + Clock::kSlack >= wait.time;
    case Wait::Kind::PhysicsStep:
    case Wait::Kind::Condition: break;
    }
    return true;
}

void RoutineThread::Resume() {
    executing = true;
    try {
        if ((!wait.condition || wait.condition()) && !ended)
            innermost.resume();
    } catch (...) {
        error = std::current_exception();
    }
    executing = false;

    if (ended || error)
        Stop();
    if (error)
        std::rethrow_exception(std::exchange(error, nullptr));
}

void RoutineThread::Stop() {
    ended = true;
    // A frame cannot be destroyed while it runs, so a stop from inside only sets the flag;
    // `Resume` calls this again once the frame has suspended.
    if (executing || !outermost)
        return;
    wait = {};
    // Each frame holds the task that it awaits, so this unwinds them all.
    std::exchange(outermost, {}).destroy();
}

std::coroutine_handle<> PromiseBase::Finish() noexcept {
    if (caller && !thread->ended)
        return caller;
    thread->ended = true;
    thread->error = error;
    return std::noop_coroutine();
}

} // namespace detail

bool RoutineHandle::IsRunning() const {
    const auto running = thread.lock();
    return running && !running->ended;
}

void RoutineHandle::Stop() const {
    if (const auto running = thread.lock())
        running->Stop();
}

} // namespace drennholt
