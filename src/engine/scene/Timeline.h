#pragma once

#include "engine/scene/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace drennholt {

/// What a `Tween` is a handle to: either one eased change, or other timelines placed along this one.
class Timeline {
public:
    /// Makes one that the current device plays.
    static std::shared_ptr<Timeline> Play(TweenTarget target);

    bool IsAlive() const { return !killed && target; }
    double TotalLength() const { return delay + duration * std::max(passes, 1); }

    /// Takes `child` over from the device.
    void Place(double start, const std::shared_ptr<Timeline>& child);
    /// Shows the state at `time`, which counts from before the delay, and calls whatever lay on the way.
    void Seek(double time);
    void KillAllOf(const TweenTarget& victim);
    /// Kills it and lets go of its callbacks, which may hold handles to it. Not from inside one of them.
    void Release();

    TweenTarget target;
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    Easing easing;
    double delay = 0;
    double duration = 0;
    int passes = 1;
    Loop loop = Loop::Restart;
    bool unscaled = false;

    double elapsed = 0;
    double lastAppendedAt = 0;
    bool nested = false;
    bool finished = false;
    bool killed = false;

private:
    struct Child {
        double start;
        std::shared_ptr<Timeline> timeline;
    };

    void ShowPassAt(double time);
    void RewindChildrenAfter(double time);
    void Rewind();

    /// Earliest first.
    std::vector<Child> children;
    std::int64_t pass = 0;
    bool begun = false;
    bool entered = false;
};

} // namespace drennholt
