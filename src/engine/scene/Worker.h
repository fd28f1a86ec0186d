#pragma once

#include "engine/core/Program.h"
#include "engine/scene/Device.h"
#include "engine/scene/Routine.h"

#include <chrono>
#include <future>
#include <optional>
#include <vector>

namespace drennholt {

/// Runs work that touches no device on other threads, for a routine to await. Work that nobody awaits any
/// longer runs to its end, and only the worker's destructor waits for that.
class Worker {
public:
    /// Starts at once. Awaiting it gives the result, or the exception, a frame later at the soonest. On
    /// virtual time it is exactly then, however long that holds up the frame, so no game depends on a
    /// thread's speed.
    template <class Work>
    Task<std::invoke_result_t<Work>> Start(Work work) {
        std::erase_if(threads, IsReady<void>);
        std::promise<std::invoke_result_t<Work>> promise;
        auto result = promise.get_future();
        threads.push_back(std::async(std::launch::async, [work = std::optional(std::move(work)),
                                                          promise = std::move(promise)]() mutable {
            Fulfil(work, std::move(promise));
        }));
        return Collect(std::move(result));
    }

private:
    /// The work, and whatever it holds, is gone before its result is published, so whoever awaits it knows
    /// that nothing lingers on the thread. The promise leaves the thread's state too, so that a result that
    /// nobody wants goes as soon as it is made. What the work used on the way goes back to the system.
    template <class Work, class Result>
    static void Fulfil(std::optional<Work>& work, std::promise<Result> promise) {
        try {
            if constexpr (std::is_void_v<Result>) {
                (*work)();
                work.reset();
                ReturnFreedMemory();
                promise.set_value();
            } else {
                Result value = (*work)();
                work.reset();
                ReturnFreedMemory();
                promise.set_value(std::move(value));
            }
        } catch (...) {
            work.reset();
            promise.set_exception(std::current_exception());
        }
    }

    template <class T>
    static bool IsReady(const std::future<T>& future) {
        return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    template <class T>
    static Task<T> Collect(std::future<T> result) {
        do
            co_await NextFrame();
        while (Time().followsWallClock && !IsReady(result));
        co_return result.get();
    }

    std::vector<std::future<void>> threads;
};

} // namespace drennholt
