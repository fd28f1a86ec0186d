#include "net/session/TickTimer.h"

#include "net/session/NetworkRunner.h"

namespace drennholt {

namespace {

int CurrentTick() {
    const NetworkRunner* runner = NetworkRunner::instance();
    return runner ? runner->Tick() : 0;
}

} // namespace

TickTimer TickTimer::After(float seconds) {
    // 0.1f is a hair more than six ticks, and must not become seven.
    constexpr double kSlack = 0.01;
    const double ticks = std::ceil(double{seconds} * NetworkRunner::kTicksPerSecond - kSlack);
    TickTimer timer;
    timer.endTick = SaturatingAdd(CurrentTick(), std::max(RoundToInt(ticks), 0));
    return timer;
}

float TickTimer::RemainingSeconds() const {
    const int now = CurrentTick();
    return endTick > now ? static_cast<float>(endTick - now) / NetworkRunner::kTicksPerSecond : 0;
}

} // namespace drennholt
