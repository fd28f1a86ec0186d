#pragma once

#include <chrono>

namespace drennholt {

/// Holds a loop to a frame rate by sleeping. Time lost to a slow frame is not made up.
class FramePacer {
public:
    /// Sleeps until the next frame is due, and returns the real seconds since it last returned. With a rate
    /// of 0 or less it does not sleep.
    double Wait(int framesPerSecond);

private:
    using Steady = std::chrono::steady_clock;

    Steady::time_point due = Steady::now();
    Steady::time_point last = due;
};

} // namespace drennholt
