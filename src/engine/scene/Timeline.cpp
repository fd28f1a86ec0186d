/*
 * Plays timelines frame by frame: the player adds the clock's delta to each timeline outside a
 * sequence, and `Seek` turns that time into a pass and a progress. `ShowPassAt` applies the
 * progress and seeks the children in turn, so a sequence drives its whole tree. Killing only sets
 * a flag; the player lets go of killed and finished timelines once its loop is over, because
 * `Release` must not run inside a callback.
 */
#include "engine/scene/Timeline.h"

#include "engine/scene/Device.h"

#include <algorithm>

namespace drennholt {

namespace {

class TimelinePlayer : public Referable {
public:
    TimelinePlayer() { Device::Current().On(Stage::Tweens).Connect(this, &TimelinePlayer::Advance); }

    ~TimelinePlayer() {
        for (const auto& timeline : playing)
            timeline->Release();
    }

    std::vector<std::shared_ptr<Timeline>> playing;

private:
    void Advance() {
        const Clock& clock = Time();
        // A tween that a callback makes here first moves in the next frame.
        const std::size_t count = playing.size();
        // By index, since a callback may push to `playing` and move its elements.
        for (std::size_t index = 0; index < count; ++index) {
            Timeline& timeline = *playing[index];
            if (timeline.nested)
                continue;
            try {
                timeline.elapsed += timeline.unscaled ? clock.UnscaledDelta() : clock.Delta();
                timeline.Seek(timeline.elapsed);
            } catch (...) {
                LogException("A tween");
                timeline.killed = true;
            }
        }

        // `Release` sets `killed`, so a finished timeline is erased too. A nested one is only
        // dropped, since its sequence holds it.
        std::erase_if(playing, [](const auto& timeline) {
            if (!timeline->nested && (timeline->finished || !timeline->IsAlive()))
                timeline->Release();
            return timeline->nested || timeline->killed;
        });
    }
};

} // namespace

void KillTweens(const TweenTarget& target) {
    for (const auto& timeline : Service<TimelinePlayer>().playing)
        timeline->KillAllOf(target);
}

std::shared_ptr<Timeline> Timeline::Play(TweenTarget target) {
    auto timeline = std::make_shared<Timeline>();
    timeline->target = std::move(target);
    Service<TimelinePlayer>().playing.push_back(timeline);
    return timeline;
}

void Timeline::Place(double start, const std::shared_ptr<Timeline>& child) {
    child->nested = true;
    // `kForever` is -1 and becomes one pass, so the sequence gets a finite length.
    child->passes = std::max(child->passes, 1);
    // Children with equal starts stay in the order in which they were added.
    children.insert(std::ranges::upper_bound(children, start, {}, &Child::start), {start, child});
    duration = std::max(duration, start + child->TotalLength());
}

void Timeline::Seek(double time) {
    const double played = time - delay;
    if (played < -Clock::kSlack) {
        Rewind();
        return;
    }
    // A zero duration is at its end as soon as the delay is over, which also keeps it from the
    // division below.
    const bool atEnd = duration <= 0 || (passes != kForever && time + Clock::kSlack >= TotalLength());
    if (!IsAlive() || (atEnd && finished))
        return;

    entered = true;
    if (!std::exchange(begun, true) && begin)
        begin();

    // The end belongs to the last pass: 3 passes of 1 s at time 3 give pass 2, not 3.
    const std::int64_t newPass =
        atEnd ? std::max(passes, 1) - 1 : static_cast<std::int64_t>(played / duration);
    // A sequence plays each pass to its end before the next, but does not replay a long stall's worth of
    // them.
    for (pass = std::max(pass, newPass - 2); pass < newPass && !children.empty(); ++pass) {
        ShowPassAt(duration);
        if (loop == Loop::Restart)
            RewindChildrenAfter(-1);
    }
    pass = newPass;
    ShowPassAt(atEnd ? duration : played - static_cast<double>(pass) * duration);

    if (!IsAlive())
        return;
    // Set first, so that the tween is no longer active when its callback runs.
    finished = atEnd;
    if (const auto callback = finished ? onComplete : nullptr)
        callback();
}

void Timeline::ShowPassAt(double time) {
    const bool backwards = loop == Loop::Yoyo && pass % 2 == 1;
    if (apply && IsAlive()) {
        const float progress = duration > 0 ? static_cast<float>(time / duration) : 1;
        apply(easing(backwards ? 1 - progress : progress));
    }

    // Children are seen in mirror too: 0.5 into a backward pass of 2 seeks them to 1.5.
    if (backwards)
        time = duration - time;
    RewindChildrenAfter(time);
    // By index, since a callback may add to the sequence.
    for (std::size_t index = 0; index < children.size() && IsAlive(); ++index)
        children[index].timeline->Seek(time - children[index].start);
}

void Timeline::RewindChildrenAfter(double time) {
    // Latest first, so that a property ends up as the earliest tween found it.
    for (std::size_t index = children.size(); index-- > 0 && IsAlive();)
        if (children[index].start > time + Clock::kSlack)
            children[index].timeline->Rewind();
}

// `begun` stays set, so a start value taken by `begin` holds for later passes.
void Timeline::Rewind() {
    if (!std::exchange(entered, false) || !IsAlive())
        return;
    finished = false;
    pass = 0;
    if (apply)
        apply(0);
    RewindChildrenAfter(-1);
}

void Timeline::KillAllOf(const TweenTarget& victim) {
    killed = killed || target == victim;
    for (const Child& child : children)
        child.timeline->KillAllOf(victim);
}

void Timeline::Release() {
    killed = true;
    begin = onComplete = nullptr;
    apply = nullptr;
    for (const Child& child : std::exchange(children, {}))
        child.timeline->Release();
}

} // namespace drennholt
