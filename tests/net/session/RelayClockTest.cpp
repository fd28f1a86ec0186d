#include "net/session/RelayClock.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace drennholt {
namespace {

/// How far the relay's clock is ahead of this peer's.
constexpr double kOffset = 1000;

/// Pings once a second, each way taking its own time, and returns how far the clock is off at the end.
double ErrorAfter(int pings, const std::function<std::pair<double, double>(int)>& ways) {
    RelayClock clock;
    for (int ping = 0; ping < pings; ++ping) {
        const double sentAt = ping;
        const auto [out, back] = ways(ping);
        clock.Advance(sentAt + out + back);
        clock.Take({sentAt, sentAt + out + kOffset});
    }
    // Long enough for any correction to have been spread out.
    const double end = pings + 10;
    clock.Advance(end);
    return clock.Now() - (end + kOffset);
}

TEST(RelayClockTest, ItIsRightAlthoughEachWayIsSometimesQuickAndSometimesSlow) {
    // Every round trip takes 0.4 s, so no one of them alone can put the clock closer than 0.2 s.
    const auto lopsided = [](int ping) { return ping % 2 ? std::pair(0.4, 0.0) : std::pair(0.0, 0.4); };
    EXPECT_NEAR(ErrorAfter(8, lopsided), 0, 0.001);

    Random random(1);
    const auto uneven = [&](int) {
        const double out = random.Range(0.f, 0.5f);
        return std::pair(out, static_cast<double>(random.Range(0.f, 0.5f)));
    };
    EXPECT_NEAR(ErrorAfter(30, uneven), 0, 0.05);
}

TEST(RelayClockTest, ItFollowsAJumpOfTheRelaysClock) {
    RelayClock clock;
    for (int ping = 0; ping < 10; ++ping) {
        clock.Advance(ping + 0.1);
        clock.Take({static_cast<double>(ping), ping + 0.05 + (ping < 5 ? kOffset : kOffset + 5)});
    }
    EXPECT_NEAR(clock.Now(), 9.1 + kOffset + 5, 0.001);
}

} // namespace
} // namespace drennholt
