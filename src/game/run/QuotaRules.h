#pragma once

namespace drennholt {

/// The arithmetic of a quota cycle. `run` counts the cycles from 1.

struct QuotaBounds {
    // Both included.
    int minimum = 0;
    int maximum = 0;
};

/// From the table for the first six cycles, and from a straight line after them.
QuotaBounds QuotaBoundsFor(int run);

/// One player carries less than a team: 70 %, cut toward zero.
int SinglePlayerQuota(int drawn);

struct RunReward {
    int silver = 0;
    int gold = 0;

    bool operator==(const RunReward&) const = default;
};

/// 1 below the first upgrade level and above the last.
float ProfitMultiplier(int profitLevel);
/// The gold that a missed quota still pays.
int InsuranceGold(int insuranceLevel);

/// What each player earns when the cycle ends: the full table for a met quota, a consolation of 30 % silver
/// and the insurance gold for a missed one. Halves round to even.
RunReward RunRewardFor(int run, bool quotaMet, int profitLevel, int insuranceLevel);

} // namespace drennholt
