#pragma once

#include "game/store/CurrencyType.h"

#include <string>
#include <vector>

namespace drennholt {

/// One upgrade that the shop sells, by the code of its "UpgradeLevel_" key.
struct UpgradeDefinition {
    /// Those of assets/data/upgrades.yaml, in the shop's order.
    static std::vector<UpgradeDefinition> Load();

    std::string code;
    int maxLevel = 1;
    CurrencyType currency = CurrencyType::Silver;
    /// Of the first level; each level bought multiplies it.
    int baseCost = 100;
    float costMultiplier = 1.2f;
};

/// What the next level costs with `level` bought: 0 at the maximum. The product is taken in single
/// precision and rounded half to even, so base 10 and 1.25 at level 1 costs 12.
int UpgradePrice(const UpgradeDefinition& upgrade, int level);

} // namespace drennholt
