/*
 * Reads the enemy kinds from the data file into a map by class name, rejecting unknown fields and
 * negative costs as it goes.
 */
#include "game/run/EnemySettings.h"

#include "engine/core/DataNode.h"

namespace drennholt {

std::map<std::string, EnemySettings, std::less<>> EnemySettings::LoadAll() {
    std::map<std::string, EnemySettings, std::less<>> kinds;
    for (const DataNode& node : DataNode::Load("data/enemies.yaml").Fields()) {
        node.AllowOnly({"enemyPrefab", "enemyPowerLevel", "onlyOneSpawns"});
        // The prefab and the power level have no fallback here; onlyOneSpawns may be left out and
        // is then false.
        EnemySettings kind{.enemyPrefab = node.Get<std::string>("enemyPrefab"),
                           .enemyPowerLevel = node.Get<int>("enemyPowerLevel"),
                           .onlyOneSpawns = node.Get<bool>("onlyOneSpawns", false)};
        if (kind.enemyPowerLevel < 0)
            node["enemyPowerLevel"].Fail("cannot be negative");
        kinds.emplace(node.Key(), std::move(kind));
    }
    return kinds;
}

} // namespace drennholt
