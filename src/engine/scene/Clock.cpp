/*
 * Keeps game time, real time and the calendar, and counts out fixed steps against game time.
 * `BeginFrame` moves the times on, then `NextFixedStep` is called until it returns false.
 */
#include "engine/scene/Clock.h"

#include "engine/core/Math.h"

namespace drennholt {

namespace {

constexpr double kStepsPerSecond = 60;
static_assert(static_cast<float>(1 / kStepsPerSecond) == Clock::kFixedStep);

} // namespace

int Clock::FixedStepsDue() const {
    // Without the slack, a sum just short of 1 second would truncate to 59 steps instead of 60.
    return static_cast<int>(static_cast<std::int64_t>((now + kSlack) * kStepsPerSecond) - fixedSteps);
}

float Clock::FixedBlend() const {
    return Clamp01(static_cast<float>(now * kStepsPerSecond - static_cast<double>(fixedSteps)));
}

UtcTicks Clock::UtcNow() const {
    return utcAtStart + std::llround(unscaledNow * kTicksPerSecond);
}

void Clock::SetUtcNow(UtcTicks ticks) {
    utcAtStart += ticks - UtcNow();
}

void Clock::BeginFrame(double realSeconds) {
    realSeconds = std::max(realSeconds, 0.0);
    // The cap comes before the scale: a 0.5 s stall at scale 1 gives 0.1 s, or six steps.
    const double gameSeconds = std::min(realSeconds, kLongestFrame) * std::max(scale, 0.0f);
    ++frame;
    now += gameSeconds;
    unscaledNow += realSeconds;
    delta = static_cast<float>(gameSeconds);
    unscaledDelta = static_cast<float>(realSeconds);
}

bool Clock::NextFixedStep() {
    inFixedStep = FixedStepsDue() > 0;
    fixedSteps += inFixedStep;
    return inFixedStep;
}

} // namespace drennholt
