/*
 * Plays one sender's poses back as smooth motion, a little in the past. Add sorts arrivals by time
 * into `ahead`, and Advance moves `shown` on towards the first of them. PlayoutDelay sets how far
 * in the past that is, from the ages and sequence numbers of the packets.
 */
#include "net/session/PoseTrack.h"

#include <algorithm>

namespace drennholt {

using protocol::kPoseInterval;
using protocol::TimedPose;

namespace {

constexpr std::size_t kMaxPosesAhead = 64;

constexpr double kSafetyMargin = kPoseInterval;
constexpr double kLongestDelay = 2;
/// A longer gap is an outage, which no delay would bridge.
constexpr int kMostLossesBridged = 4;
/// The share by which each better packet wears down the memory of a bad one.
constexpr double kForgetting = 0.005;
// In seconds for each second.
constexpr double kSlowingDown = 0.2;
constexpr double kSpeedingUp = 0.1;

double SecondsOf(const TimedPose& pose) {
    return pose.time / 1000.0;
}

} // namespace

void PoseTrack::StartFrom(const TimedPose& pose) {
    shown = pose;
    ahead.clear();
}

void PoseTrack::ChangeSender() {
    // The new sender's clock may lie behind the old one's, and Add would then turn its poses away
    // as too old.
    shown.time = 0;
    ahead.clear();
}

void PoseTrack::Add(const TimedPose& pose, bool exact, double playTime) {
    if (pose.time < shown.time || (pose.time == shown.time && !exact))
        return;
    // Starts the blend now. After a rest since 10 s, a pose for 20.1 s that arrives at 20 s would
    // otherwise be almost reached in one step.
    if (ahead.empty())
        shownAt = playTime;

    const auto next = std::ranges::lower_bound(ahead, pose.time, {}, &TimedPose::time);
    if (next != ahead.end() && next->time == pose.time) {
        if (exact)
            *next = pose;
        return;
    }
    // A late pose with nothing after it still goes in, as it may be where the motion ends.
    const bool alreadyPassed = next != ahead.end() && SecondsOf(pose) <= shownAt;
    if (!alreadyPassed)
        ahead.insert(next, pose);
    if (ahead.size() > kMaxPosesAhead)
        ahead.erase(ahead.begin());
}

void PoseTrack::Teleport(const TimedPose& pose) {
    if (pose.time < shown.time)
        return;
    shown = pose;
    std::erase_if(ahead, [&](const TimedPose& other) { return other.time <= pose.time; });
}

void PoseTrack::Advance(double playTime) {
    while (!ahead.empty() && SecondsOf(ahead.front()) <= playTime) {
        shown = ahead.front();
        shownAt = std::max(shownAt, SecondsOf(shown));
        ahead.erase(ahead.begin());
    }
    if (!ahead.empty() && ahead.front().teleports == shown.teleports && playTime > shownAt) {
        const TimedPose& next = ahead.front();
        // A share of the way that is left: from 0.90 towards a pose at 1.00, 0.95 gives a half,
        // and 0.975 then half of the rest.
        const auto share = static_cast<float>((playTime - shownAt) / (SecondsOf(next) - shownAt));
        shown.position = Lerp(shown.position, next.position, share);
        shown.rotation = glm::normalize(Lerp(shown.rotation, next.rotation, share));
    }
    shownAt = playTime;
}

void PlayoutDelay::NotePacket(double age, std::uint8_t sequence) {
    // Wraps as a signed byte: 2 after 254 is a step of 4, and 254 after 2 is one of -4.
    const auto step = static_cast<std::int8_t>(sequence - lastSequence);
    if (step > 0 || !heard)
        lastSequence = sequence;

    // This packet was wanted from the moment that the one before it had been played.
    const int intervals = heard ? std::clamp<int>(step, 1, kMostLossesBridged + 1) : 1;
    const double wanted = std::clamp(age + intervals * kPoseInterval + kSafetyMargin, 0.0, kLongestDelay);
    // Rises at once but sinks slowly: from 0.3 with 0.1 wanted, only to 0.299.
    needed = std::max(wanted, std::lerp(needed, wanted, kForgetting));
    if (!std::exchange(heard, true))
        current = needed;
}

void PlayoutDelay::Advance(double seconds) {
    current = std::clamp(needed, current - kSpeedingUp * seconds, current + kSlowingDown * seconds);
}

} // namespace drennholt
