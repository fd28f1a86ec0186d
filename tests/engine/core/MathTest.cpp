/*
 * Pins down the numeric rules that other code builds on: rounding, angles, random numbers and
 * dates. The cases lean towards the edges, where a plain formula overflows, divides by zero or has
 * no single answer. Random numbers come from fixed seeds, so a failure repeats on the next run.
 */
#include "engine/core/Math.h"

#include "engine/core/Random.h"
#include "engine/core/Utc.h"

#include <gtest/gtest.h>

#include <set>

namespace drennholt {
namespace {

TEST(Math, RoundsHalvesToEvenAndStopsAtTheLimits) {
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2. Values beyond int stop at its
    // limits, and NaN becomes 0.
    const std::pair<double, int> cases[] = {{0.5, 0},  {1.5, 2},          {2.5, 2},           {-2.5, -2},
                                            {2.51, 3}, {1e30, INT32_MAX}, {-1e30, INT32_MIN}, {NAN, 0}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(RoundToInt(value), rounded) << value;
    EXPECT_EQ(SaturatingAdd(INT32_MAX, 1), INT32_MAX);
}

TEST(Math, AnglesFollowTheLeftHandedConvention) {
    EXPECT_LT(Distance(Euler(90, 0, 0) * kForward, -kUp), 1e-5f) << "positive pitch looks down";
    EXPECT_LT(Distance(Euler(0, 90, 0) * kForward, kRight), 1e-5f) << "positive yaw turns right";
    // Roll takes right to up, pitch takes up to forward, and yaw takes forward back to right. In
    // the reverse order the result would be -kRight.
    EXPECT_LT(Distance(Euler(90, 90, 90) * kRight, kRight), 1e-5f) << "roll, then pitch, then yaw";
    // The short way round, across 360, and not -340.
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    // A zero vector has no direction, so the angle is defined as 0 instead of NaN.
    EXPECT_EQ(Angle(Vec3(0), Vec3(-1, -1, -1)), 0);
}

TEST(Math, RotationsSurviveEveryDirectionIncludingThePoles) {
    Random random(7);
    // At a pitch of 90 or -90, yaw and roll turn about the same axis and forward is parallel to
    // up, so those cases are put in by hand.
    std::vector<Vec3> angles = {{90, 30, 20}, {-90, 30, 20}, {0, 180, 0}, {0, 0, 0}};
    while (angles.size() < 200)
        angles.push_back(random.InsideUnitSphere() * 360.0f);

    for (const Vec3 angle : angles) {
        const Quat rotation = Euler(angle);
        const Vec3 forward = rotation * kForward;
        // Compares rotations, not angles, since different angles can describe the same rotation.
        EXPECT_LT(Angle(Euler(EulerAngles(rotation)), rotation), 0.1f);
        EXPECT_LT(Angle(LookRotation(forward) * kForward, forward), 0.1f);
        // Opposite directions leave the axis of the turn open; any half turn that arrives will do.
        EXPECT_LT(Angle(FromToRotation(forward, -forward) * forward, -forward), 0.1f);
    }
}

TEST(Random, GivesThePinnedNumbersOnEveryMachine) {
    Random random(42);
    EXPECT_EQ(random.Next(), 3270867926u);
    EXPECT_EQ(random.Next(), 1795671209u);
}

TEST(Random, RangesLeaveOutTheirEndAndSurviveExtremes) {
    Random random(1);
    std::set<int> seen;
    for (int draw = 0; draw < 200; ++draw)
        seen.insert(random.Range(-2, 2));
    EXPECT_EQ(seen, (std::set{-2, -1, 0, 1}));
    // An empty range gives its start.
    EXPECT_EQ(random.Range(10, 10), 10);
    // The width of this range, 4294967295, does not fit in an int.
    EXPECT_LT(random.Range(INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(Utc, TicksCountFromTheYearOne) {
    EXPECT_EQ(ToTicks({}), 0);
    EXPECT_EQ(ToTicks({1970, 1, 1}), 621'355'968'000'000'000);
    // INT64_MAX lies far beyond the year 9999, so the date stops at the last second of that year.
    EXPECT_EQ(ToDate(INT64_MAX), (UtcDate{9999, 12, 31, 23, 59, 59}));
    // A Sunday, which is day 0; the late hour must not push it into Monday.
    EXPECT_EQ(DayOfWeek(ToTicks({2026, 12, 27, 23})), 0);
    EXPECT_EQ(FormatDayKey(ToTicks({2024, 2, 29, 23, 59, 59})), "20240229");
}

TEST(Utc, ReadsOnlyMomentsThatExist) {
    EXPECT_EQ(ParseIso8601("2026-03-04T05:06:07Z"), ToTicks({2026, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ParseIso8601("2026-03-04"), ToTicks({2026, 3, 4}));
    for (const char* text : {"", "2026-02-30", "2026-13-01", "2026-01-01T25:00", "2026/01/01", "yesterday!"})
        EXPECT_FALSE(ParseIso8601(text)) << text;
}

} // namespace
} // namespace drennholt
