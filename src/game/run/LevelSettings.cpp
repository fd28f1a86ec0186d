/*
 * Turns a level's entry in the data file into a checked LevelSettings. Load goes through the asset
 * cache and leaves the parsing to From, which reads both spawn tables with ReadTable and then
 * compares the item and mine ranges.
 */
#include "game/run/LevelSettings.h"

namespace drennholt {

namespace {

// Slightly over 100, so that a table meant to add up to exactly 100 is not refused for a rounding
// error in the sum.
constexpr double kCertain = 100.001;

std::vector<LevelSettings::SpawnableObject> ReadTable(const DataNode& node) {
    std::vector<LevelSettings::SpawnableObject> table;
    double total = 0;
    for (const DataNode& entry : node.Fields()) {
        const auto chance = entry.As<float>();
        // The sum is checked entry by entry, so the error names the one that crosses the limit:
        // with 60, 30 and 20 the third brings 110 and fails. Less than 100 in all is accepted.
        total += chance;
        if (chance < 0 || total > kCertain)
            entry.Fail("chances cannot be negative, or add up to more than 100");
        table.push_back({entry.Key(), chance});
    }
    return table;
}

} // namespace

std::shared_ptr<const LevelSettings> LevelSettings::Load(std::string_view levelName) {
    return CachedAsset<LevelSettings>(levelName,
                                      [&] { return From(DataNode::Load("data/levels.yaml")[levelName]); });
}

LevelSettings LevelSettings::From(const DataNode& node) {
    node.AllowOnly({"dungeonFlow", "itemsToSpawn", "enemiesToSpawn", "minItems", "maxItems", "minMines",
                    "maxMines", "maxPowerLevel"});
    LevelSettings settings{.levelName = node.Key(),
                           .dungeonFlow = node.Get<std::string>("dungeonFlow"),
                           .itemsToSpawn = ReadTable(node["itemsToSpawn"]),
                           .enemiesToSpawn = ReadTable(node["enemiesToSpawn"]),
                           .minItems = node.Get<int>("minItems"),
                           .maxItems = node.Get<int>("maxItems"),
                           .minMines = node.Get<int>("minMines"),
                           .maxMines = node.Get<int>("maxMines"),
                           .maxPowerLevel = node.Get<int>("maxPowerLevel")};
    // Equal ends pass and fix the number, as both ends are included.
    if (settings.maxItems < settings.minItems)
        node["maxItems"].Fail("is less than minItems");
    if (settings.maxMines < settings.minMines)
        node["maxMines"].Fail("is less than minMines");
    return settings;
}

} // namespace drennholt
