#include "net/session/RelayClock.h"

#include <algorithm>

namespace drennholt {

namespace {

constexpr std::size_t kSamplesKept = 16;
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
    Aim(std::ranges::min(samples, {}, &Sample::roundTrip).offset);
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
