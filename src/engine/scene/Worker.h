#pragma once

#include "engine/scene/Device.h"
#include "engine/scene/Routine.h"

#include <chrono>
#include <future>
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
        std::packaged_task<std::invoke_result_t<Work>()> job(std::move(work));
        auto result = job.get_future();
        // Moved out of the thread's state, so that a result that nobody wants goes as soon as it is made.
        threads.push_back(
            std::async(std::launch::async, [job = std::move(job)]() mutable { std::exchange(job, {})(); }));
        return Collect(std::move(result));
    }

private:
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
