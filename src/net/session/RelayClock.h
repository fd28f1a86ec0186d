#pragma once

#include "net/protocol/Messages.h"

#include <deque>

namespace drennholt {

/// This peer's estimate of the relay's clock, in seconds. Once it is set it never runs backwards, and small
/// corrections are spread out so that nobody sees them.
class RelayClock {
public:
    /// `localNow` is the time of this frame, by the clock that stamps the pings.
    void Advance(double localNow);
    void Take(const protocol::Pong& pong);
    /// The relay's clock showed this some unknown time ago.
    void TakeLowerBound(double relayTime);

    double Now() const { return now; }
    /// Smoothed; 0 until the first answer.
    double RoundTrip() const { return roundTrip; }

private:
    struct Sample {
        double roundTrip;
        double offset;
    };

    /// The middle of what every sample allows, or if they disagree, the quickest one's.
    double BestOffset() const;
    void Aim(double wantedOffset);

    std::deque<Sample> samples;
    double local = 0;
    double offset = 0;
    double target = 0;
    double now = 0;
    double roundTrip = 0;
    bool isSet = false;
};

} // namespace drennholt
