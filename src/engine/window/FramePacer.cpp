#include "engine/window/FramePacer.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace drennholt {

double FramePacer::Wait(int framesPerSecond) {
    if (framesPerSecond > 0) {
        // From when the last frame was due and not from when it woke, so that oversleeping does not add up.
        due = std::max(due + Steady::duration(std::chrono::seconds(1)) / framesPerSecond, Steady::now());
        std::this_thread::sleep_until(due);
    }
    const Steady::time_point now = Steady::now();
    return std::chrono::duration<double>(now - std::exchange(last, now)).count();
}

} // namespace drennholt
