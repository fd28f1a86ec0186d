#include "net/session/RelayClock.h"

#include <algorithm>
#include <limits>

namespace drennholt {

namespace {

/// About half a minute of pings, once they have slowed down: each one can narrow the bounds, and no clock
/// drifts far enough in that time to matter.
constexpr std::size_t kSamplesKept = 32;
/// Seconds of correction for each second.
constexpr double kSlew = 0.05;
/// A larger error is put right at once.
constexpr double kLargestSlewedError = 0.2;
constexpr double kRoundTripSmoothing = 0.25;
constexpr double kLongestRoundTrip = 60;
/// Centuries: a clock beyond this is nonsense, and would swallow the milliseconds.
constexpr double kLatestRelayTime = 1e10;

} // namespace

void RelayClock::Advance(double localNow) {
    const double step = kSlew * std::max(localNow - std::exchange(local, localNow), 0.0);
    offset = std::clamp(target, offset - step, offset + step);
    if (isSet)
        now = std::max(now, local + offset);
}

void RelayClock::Take(const protocol::Pong& pong) {
    const double trip = local - pong.sentAt;
    if (trip < 0 || trip > kLongestRoundTrip || std::abs(pong.relayTime) > kLatestRelayTime)
        return;
    roundTrip = roundTrip == 0 ? trip : std::lerp(roundTrip, trip, kRoundTripSmoothing);

    // The true offset is within half a round trip of a sample's. Samples that cannot both be right mean that
    // one of the clocks has jumped, and the newer one counts.
    const Sample sample{trip, pong.relayTime + trip / 2 - local};
    std::erase_if(samples, [&](const Sample& old) {
        return std::abs(old.offset - sample.offset) > (old.roundTrip + trip) / 2 + kLargestSlewedError;
    });
    samples.push_back(sample);
    if (samples.size() > kSamplesKept)
        samples.pop_front();
    Aim(BestOffset());
}

double RelayClock::BestOffset() const {
    // Each sample bounds the offset from both sides, and where the bounds of all overlap, the one with the
    // quickest way out and the one with the quickest way back have narrowed it down between them. On a line
    // that is slow one way while fast the other, that is far closer than any single sample.
    double lowest = -std::numeric_limits<double>::infinity();
    double highest = std::numeric_limits<double>::infinity();
    for (const Sample& sample : samples) {
        lowest = std::max(lowest, sample.offset - sample.roundTrip / 2);
        highest = std::min(highest, sample.offset + sample.roundTrip / 2);
    }
    return lowest <= highest ? (lowest + highest) / 2
                             : std::ranges::min(samples, {}, &Sample::roundTrip).offset;
}

void RelayClock::TakeLowerBound(double relayTime) {
    if (!isSet && std::abs(relayTime) <= kLatestRelayTime)
        Aim(relayTime - local);
}

void RelayClock::Aim(double wantedOffset) {
    target = wantedOffset;
    if (!std::exchange(isSet, true) || std::abs(target - offset) > kLargestSlewedError)
        offset = target;
    now = std::max(now, local + offset);
}

} // namespace drennholt
