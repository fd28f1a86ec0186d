/*
 * Reads the shop's upgrades from their table, in order, and works out what the next level of one
 * costs.
 */
#include "game/store/UpgradeDefinition.h"

#include "engine/core/DataNode.h"
#include "engine/core/Math.h"

#include <cmath>

namespace drennholt {

std::vector<UpgradeDefinition> UpgradeDefinition::Load() {
    std::vector<UpgradeDefinition> upgrades;
    for (const DataNode& node : DataNode::Load("data/upgrades.yaml").Items()) {
        node.AllowOnly({"code", "maxLevel", "currency", "baseCost", "costMultiplier"});
        UpgradeDefinition& upgrade = upgrades.emplace_back();
        upgrade.code = node.Get<std::string>("code");
        node.Read("maxLevel", upgrade.maxLevel);
        node.Read("currency", upgrade.currency);
        node.Read("baseCost", upgrade.baseCost);
        node.Read("costMultiplier", upgrade.costMultiplier);
    }
    return upgrades;
}

int UpgradePrice(const UpgradeDefinition& upgrade, int level) {
    // Comes before the power, so a level above the maximum costs 0 too.
    if (level >= upgrade.maxLevel)
        return 0;
    // The exponent is the number of levels bought: with base 100 and 1.2, levels 0, 1 and 2 give
    // 100, 120 and 144.
    const float product =
        std::pow(upgrade.costMultiplier, static_cast<float>(level)) * static_cast<float>(upgrade.baseCost);
    return RoundToInt(static_cast<double>(product));
}

} // namespace drennholt
