#pragma once

#include "engine/core/Utc.h"

#include <cstdint>

namespace drennholt {

/// One device's time. It moves only when the device is stepped.
class Clock {
public:
    static constexpr float kFixedStep = 1.0f / 60;
    /// Game time loses whatever a frame takes beyond this, so that a stall is not caught up.
    static constexpr double kLongestFrame = 0.1;
    /// Times this close count as the same, so that sixty sixtieths make a second whatever the rounding.
    static constexpr double kSlack = 1e-5;

    explicit Clock(UtcTicks utcNow) : utcAtStart(utcNow) {}

    /// Scaled seconds since the device started.
    double Now() const { return now; }
    /// The frame's scaled length, or `kFixedStep` during a fixed step.
    float Delta() const { return inFixedStep ? kFixedStep : delta; }

    /// Real seconds since the device started: neither scaled nor cut short by a stall.
    double UnscaledNow() const { return unscaledNow; }
    float UnscaledDelta() const { return unscaledDelta; }

    std::int64_t Frame() const { return frame; }
    std::int64_t FixedSteps() const { return fixedSteps; }
    bool InFixedStep() const { return inFixedStep; }
    /// The fixed steps that this frame has yet to begin.
    int FixedStepsDue() const;
    /// How far the frame lies past the last fixed step, from 0 to 1, for drawing between two steps.
    float FixedBlend() const;

    UtcTicks UtcNow() const;
    /// The calendar is apart from the rest: it may jump either way, as a wall clock does.
    void SetUtcNow(UtcTicks ticks);

    /// 0 stops game time and the fixed steps.
    float scale = 1;
    /// Set by whoever steps the device as real time passes. Only then may the speed of a thread show in it.
    bool followsWallClock = false;

private:
    friend class Device;

    void BeginFrame(double realSeconds);
    /// Enters the next fixed step if one is due.
    bool NextFixedStep();

    double now = 0;
    double unscaledNow = 0;
    float delta = 0;
    float unscaledDelta = 0;
    std::int64_t frame = 0;
    std::int64_t fixedSteps = 0;
    bool inFixedStep = false;
    UtcTicks utcAtStart;
};

} // namespace drennholt
