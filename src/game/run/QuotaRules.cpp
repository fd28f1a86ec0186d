/*
 * Turns a cycle number and upgrade levels into quota bounds and payouts, keeping no state between
 * calls. RunRewardFor picks a base reward and scales it by ProfitMultiplier; for a missed quota it
 * takes the gold from InsuranceGold instead. Cycles count from 1, so each table lookup checks the
 * range and then subtracts one.
 */
#include "game/run/QuotaRules.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <array>

namespace drennholt {

namespace {

constexpr std::array<QuotaBounds, 6> kQuotaTable{{
    {240, 360},
    {620, 890},
    {1127, 1490},
    {1790, 2421},
    {2602, 3028},
    {3215, 3658},
}};

constexpr std::array<RunReward, 5> kRewardTable{{{700, 10}, {900, 20}, {1100, 20}, {1300, 30}, {1500, 30}}};
constexpr RunReward kLaterReward{2000, 50};

constexpr float kConsolationShare = 0.3f;
constexpr float kSinglePlayerShare = 0.7f;

/// The product is taken in single precision, as the tables were tuned with.
int RoundedProduct(int amount, float factor) {
    return RoundToInt(static_cast<double>(static_cast<float>(amount) * factor));
}

} // namespace

QuotaBounds QuotaBoundsFor(int run) {
    if (run >= 1 && run <= static_cast<int>(kQuotaTable.size()))
        return kQuotaTable[static_cast<std::size_t>(run - 1)];
    // Cycle 7 gives 3828 to 4288, above the table's last row of 3215 to 3658.
    return {613 * run - 463, 630 * run - 122};
}

int SinglePlayerQuota(int drawn) {
    return static_cast<int>(static_cast<float>(drawn) * kSinglePlayerShare);
}

float ProfitMultiplier(int profitLevel) {
    switch (profitLevel) {
    case 1: return 1.1f;
    case 2: return 1.3f;
    case 3: return 1.5f;
    case 4: return 1.9f;
    case 5: return 2.5f;
    default: return 1.0f;
    }
}

int InsuranceGold(int insuranceLevel) {
    if (insuranceLevel <= 0)
        return 0;
    // Level 1 pays 1 gold, level 4 rounds 10.67 to 11, and level 10 reaches 30, where the clamp
    // holds it.
    const float progress = std::min(static_cast<float>(insuranceLevel - 1) / 9.0f, 1.0f);
    return RoundToInt(1 + 29 * progress);
}

RunReward RunRewardFor(int run, bool quotaMet, int profitLevel, int insuranceLevel) {
    const RunReward base = run >= 1 && run <= static_cast<int>(kRewardTable.size())
                               ? kRewardTable[static_cast<std::size_t>(run - 1)]
                               : kLaterReward;
    const float multiplier = ProfitMultiplier(profitLevel);
    if (quotaMet)
        return {RoundedProduct(base.silver, multiplier), RoundedProduct(base.gold, multiplier)};
    // Silver is rounded twice: 700 becomes 210, then 273 at profit level 2. The multiplier leaves
    // the insurance gold alone.
    return {RoundedProduct(RoundedProduct(base.silver, kConsolationShare), multiplier),
            InsuranceGold(insuranceLevel)};
}

} // namespace drennholt
