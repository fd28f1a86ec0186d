/*
 * Tests the career's data files, both small broken ones and those the game ships. Broken YAML has
 * to fail with the line and field at fault. The shipped track is walked level by level, and the
 * shipped contracts are played through by a simulated employee, whose reports come back as events
 * in `RecordProgress` and are applied to one state per contract. `Unfinished` then reads those
 * states, so it has to come after the days it judges.
 */
#include "CareerTest.h"
#include "engine/core/Assets.h"
#include "game/career/contracts/ContractProgress.h"

#include <map>

namespace drennholt {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(CareerDataTest, ABadFileNamesItsLineAndField) {
    for (const auto& [yaml, message] :
         {std::pair{"dailyContracts: [{contractId: a}]\nweeklyContracts: [{contractId: A}]",
                    ":2: contractId: "},
          {"dailyContracts:\n- contractId: a\n  objective: {objectiveType: ItemsSold}",
           ":3: objectiveType: "},
          {"dailyContracts:\n- {contractId: a, reward: []}", ":2: reward: "}})
        EXPECT_THAT([&] { FromYaml<CompanyContractCatalog>(yaml); },
                    ThrowsMessage<AssetError>(HasSubstr(message)));

    // "Seventeen letters" is itself 17 characters long, counting the space, and is refused as a
    // rank's name.
    for (const auto& [yaml, message] :
         {std::pair{"ranks:\n- {rankId: a, rankName: Seventeen letters}", ":2: rankName: "},
          {"ranks:\n- {rankId: a, rankName: A, rankBadgeSprite: icons/none}", ":2: rankBadgeSprite: "},
          {"levelRewards:\n- {companyLevel: 2, rewards: [{reward: Gold}]}", ":2: reward: "}})
        EXPECT_THAT([&] { FromYaml<CompanyCareerTrack>(yaml); },
                    ThrowsMessage<AssetError>(HasSubstr(message)));
}

TEST(CareerDataTest, EveryLevelHasARankAndPaysWhatItsPopUpOffers) {
    const auto track = CompanyCareerTrack::Load();
    for (int level = 2; level <= track->LiveMaxCompanyLevel(); ++level) {
        // Looks one level back, so that level 1, which the loop never visits itself, is checked
        // too.
        ASSERT_TRUE(track->GetRankForLevel(level - 1));
        // A level is a promotion if its rank unlocks exactly there. Such a level must have
        // promotion rewards and no level rewards, and any other level the reverse, so no level has
        // both or neither.
        const bool promotion = track->GetRankForLevel(level)->UnlockCompanyLevel() == level;
        EXPECT_EQ(track->GetPromotionRewardsForLevel(level).empty(), !promotion) << level;
        EXPECT_EQ(track->HasLevelRewardsForLevel(level), !promotion) << level;
    }
}

/// Makes only such reports as the game makes, and counts them toward all the shipped contracts at once.
class BusyEmployeeTest : public DeviceTest, public ContractRecorder {
protected:
    // Each half of the day has three expeditions of four finds and then 1 + 2 + 9 sales. Both come
    // to 12, the size of `loot`, so every item is found and sold once in each half.
    void WorkADay(bool multiplayer) {
        RecordDailyCheckInForToday();
        for (const char* tab : {"gold", "silver", "skin", "upgrade"})
            RecordStoreTabOpened(tab);
        RecordSkinEquipped("VACATION");
        for (const int silver : {400, 600, 800}) {
            RecordCurrencyEarned("silver", silver);
            RecordDailyRewardSlotClaimed();
        }
        RecordCurrencySpent("gold", 90);
        for (int contract = 0; contract < 3; ++contract) {
            Report(CompanyContractObjectiveType::DailyContractsCompleted, "daily_runs");
            Report(CompanyContractObjectiveType::CompletedRewardsClaimed, "Daily");
        }

        RecordRunStarted();
        RecordInRunShopItemBought("Flashlight");
        for (const auto& levels :
             {Lines{"level_0", "habitable", "level_0"}, {"level_fun", "poolrooms", "level_8"}}) {
            for (const std::string& level : levels)
                GoOnExpedition(level, multiplayer);
            Sell(1, 23);
            Sell(2, 76);
            Sell(9, 100);
            RecordQuotaMet(0);
            RecordCurrencyEarned("silver", 700);
        }
        RecordEnemyIntelUnlockedOrViewed("Hound");
        RecordRunRewardClaimed();
    }

    Lines Unfinished(CompanyContractCadence cadence) {
        Lines ids;
        // A contract that no event has touched gets a fresh state here, and so counts as
        // unfinished.
        for (const CompanyContractDefinition& contract : catalog->GetContracts(cadence))
            if (!states[&contract].completed)
                ids.push_back(contract.contractId);
        return ids;
    }

private:
    void GoOnExpedition(const std::string& level, bool multiplayer) {
        for (int slot = 0; slot < 4; ++slot) {
            const auto& [item, worth] = loot[found++ % loot.size()];
            RecordItemExtractedOrSold(item, 1, worth, level);
        }
        RecordRunCompleted(true, level, true, false, true, 0, false, multiplayer);
        // `found` has already grown by four, so the six expeditions of the first day meet enemies
        // 1, 2, 3, 4, 0 and 1: all five in one day.
        RecordEnemyEncounterSurvived(enemies[found / 4 % enemies.size()]);
    }

    // Takes up the loot where the last sale stopped. As a half day sells the whole list, the one
    // item sold at 23 percent is always the TV, which adds 70 * 23 / 100 = 16 to the quota.
    void Sell(int count, int percent) {
        while (count-- > 0) {
            const auto& [item, worth] = loot[sold++ % loot.size()];
            RecordItemSold(item, 1, worth, percent, percent == 23, percent < 100);
            RecordQuotaValueAdded(worth * percent / 100);
        }
    }

    void RecordProgress(const CompanyContractProgressEvent& event) override {
        // Every event is offered to every contract, daily or weekly, whether or not a player could
        // hold them all at once.
        for (const auto* contracts : {&catalog->DailyContracts(), &catalog->WeeklyContracts()})
            for (const CompanyContractDefinition& contract : *contracts)
                TryApplyProgress(states[&contract], contract.objective, event);
    }

    const std::vector<std::pair<std::string, int>> loot{
        {"TV", 70},         {"MusicRadio", 50}, {"8Ball", 30},  {"Cup", 15},
        {"VHSPLAYER", 60},  {"VHSTAPE", 20},    {"Relic", 90},  {"GoldPiece", 120},
        {"Toothpaste", 10}, {"Banana", 10},     {"Almond", 35}, {"MothJelly", 60}};
    const Lines enemies{"Hound", "Smiler", "Bonethief", "Partygoer", "Skinstealer"};
    const std::shared_ptr<const CompanyContractCatalog> catalog = CompanyContractCatalog::Load();
    // Keyed by the address of a definition, which holds because `catalog` is constant and lives as
    // long as the map. Nothing clears the states between days, so progress adds up.
    std::map<const CompanyContractDefinition*, CompanyContractState> states;
    std::size_t found = 0;
    std::size_t sold = 0;
};

TEST_F(BusyEmployeeTest, CanCompleteEveryShippedContract) {
    // Only company is missing from a day alone.
    WorkADay(false);
    EXPECT_EQ(Unfinished(CompanyContractCadence::Daily), Lines{"daily_team"});

    for (int day = 2; day <= 4; ++day) {
        Time().SetUtcNow(Time().UtcNow() + kTicksPerDay);
        WorkADay(true);
    }
    // Daily contracts are judged over all four days, since only the last three had company.
    EXPECT_EQ(Unfinished(CompanyContractCadence::Daily), Lines{});
    EXPECT_EQ(Unfinished(CompanyContractCadence::Weekly), Lines{});
}

} // namespace
} // namespace drennholt
