/*
 * These tests check the game's own data tables for balance and consistency rather than the
 * behaviour of code. The first two load the real levels, items and enemy kinds, so an edit to
 * those tables can fail them; the last feeds the loader a faulty table of its own.
 */
#include "game/run/LevelSettings.h"

#include "game/run/EnemySettings.h"

#include <gmock/gmock.h>

namespace drennholt {
namespace {

// The expected value of one spawned item. Chances are percentages: one of 50 on an item worth 10
// to 30 adds 0.5 * 20 = 10. Whatever the chances leave short of 100 counts as worth nothing, and
// an unknown item fails the test and adds nothing.
double MeanItemValue(const LevelSettings& level) {
    const auto items = DataNode::Load("data/items.yaml").Items("items");
    double mean = 0;
    for (const auto& [code, chance] : level.itemsToSpawn) {
        const auto item = std::ranges::find(
            items, code, [](const DataNode& node) { return node.Get<std::string>("itemCode"); });
        if (item == items.end())
            ADD_FAILURE() << level.levelName << " asks for the unknown item " << code;
        else
            mean += chance / 100 * (item->Get<double>("minValue") + item->Get<double>("maxValue")) / 2;
    }
    return mean;
}

TEST(LevelSettings, FreeLevelsMeetTheFirstQuotaAndDearerOnesAreRicherAndDeadlier) {
    constexpr double kHighestFirstQuotaAlone = 252;
    constexpr double kTwoLoads = 8;
    const std::vector<std::vector<std::string>> byPrice = {
        {"level0", "level1"}, {"levelFun", "poolrooms"}, {"level8", "level2"}};

    // 252 over two loads of eight makes 31.5 an item, so with the margin of 1.25 the free levels
    // must average more than 39.375.
    double valueToBeat = kHighestFirstQuotaAlone / kTwoLoads;
    int powerToBeat = 0;
    for (const std::vector<std::string>& names : byPrice) {
        // Fixed before the inner loop, so that levels of one price are measured against the
        // cheaper group and not against each other. The next group then has to beat the best of
        // this one.
        const double cheaperValue = valueToBeat;
        const int cheaperPower = powerToBeat;
        for (const std::string& name : names) {
            const LevelSettings& level = *LevelSettings::Load(name);
            EXPECT_GT(MeanItemValue(level), 1.25 * cheaperValue) << name;
            EXPECT_GT(level.maxPowerLevel, cheaperPower) << name;
            EXPECT_GE(level.minItems, kTwoLoads) << name;
            valueToBeat = std::max(valueToBeat, MeanItemValue(level));
            powerToBeat = std::max(powerToBeat, level.maxPowerLevel);
        }
    }
}

TEST(LevelSettings, EveryKindALevelAsksForHasItsCostAndFitsTheBudgetAndEveryKindIsAskedFor) {
    const auto kinds = EnemySettings::LoadAll();
    std::set<std::string, std::less<>> asked;
    for (const std::string_view name : {"level0", "level1", "levelFun", "poolrooms", "level8", "level2"}) {
        const LevelSettings& level = *LevelSettings::Load(name);
        for (const auto& [kind, chance] : level.enemiesToSpawn) {
            asked.insert(kind);
            const auto settings = kinds.find(kind);
            // A kind whose cost exceeds the level's whole budget could not be paid for even with
            // nothing else spawned.
            if (settings == kinds.end())
                ADD_FAILURE() << name << " asks for the unknown kind " << kind;
            else
                EXPECT_LE(settings->second.enemyPowerLevel, level.maxPowerLevel) << name << " " << kind;
        }
    }
    // The reverse check: a kind that no level asks for, or one that costs nothing, fails here.
    for (const auto& [kind, settings] : kinds) {
        EXPECT_TRUE(asked.contains(kind)) << kind << " appears nowhere";
        EXPECT_GT(settings.enemyPowerLevel, 0) << kind;
    }
    EXPECT_TRUE(kinds.at("BacteriaAI").onlyOneSpawns);
}

TEST(LevelSettings, RefuseATableWhoseLastEntriesCouldNeverBeDrawn) {
    // The chances add up to 110, so the last 10 points of TV lie beyond a draw out of 100.
    const DataNode node = DataNode::Parse("{dungeonFlow: a, itemsToSpawn: {Cup: 90, TV: 20}}", "levels.yaml");
    EXPECT_THAT([&] { LevelSettings::From(node); },
                testing::ThrowsMessage<AssetError>(testing::HasSubstr("more than 100")));
}

} // namespace
} // namespace drennholt
