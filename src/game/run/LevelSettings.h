#pragma once

#include "engine/core/DataNode.h"

#include <memory>
#include <string>
#include <vector>

namespace drennholt {

/// What a level holds each time that the portal opens on it. They are in assets/data/levels.yaml.
struct LevelSettings {
    struct SpawnableObject {
        /// An item's `itemCode`, or an enemy's class name.
        std::string spawnObject;
        /// In percent. A table's add up to 100 or less.
        float spawnChance = 0;
    };

    /// Both throw `AssetError`.
    static std::shared_ptr<const LevelSettings> Load(std::string_view levelName);
    static LevelSettings From(const DataNode& node);

    /// Picks the ambience.
    std::string levelName;
    /// For `Dungeon::flow`.
    std::string dungeonFlow;
    std::vector<SpawnableObject> itemsToSpawn;
    std::vector<SpawnableObject> enemiesToSpawn;
    // Both ends included.
    int minItems = 0;
    int maxItems = 0;
    int minMines = 0;
    int maxMines = 0;
    /// What the enemies of one round may cost together.
    int maxPowerLevel = 0;
};

} // namespace drennholt
