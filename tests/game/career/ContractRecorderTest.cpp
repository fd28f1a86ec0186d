/*
 * Checks which progress events the recorder derives from each thing that happens in the game. The
 * fixture is itself a ContractRecorder whose RecordProgress override turns events into short
 * texts, so no contract is involved in the comparison. Events() hands over the texts and empties
 * the list, which lets each expectation cover just the calls since the previous one. The order of
 * events is part of what is compared.
 */
#include "game/career/contracts/ContractRecorder.h"

#include "CareerTest.h"

#include <fmt/format.h>

namespace drennholt {
namespace {

class ContractRecorderTest : public DeviceTest, public ContractRecorder {
protected:
    /// The events since the last call: "Kind", or "Kind(target amount value)".
    std::string Events() { return fmt::format("{}", fmt::join(std::exchange(events, {}), " ")); }

private:
    void RecordProgress(const CompanyContractProgressEvent& event) override {
        std::string& line = events.emplace_back(EnumName(event.objectiveType));
        // An event with no target, an amount of 1 and a value of 0 is written as its bare kind. If
        // one of them differs, all three are written, so QuotaMet with a value of 2 reads
        // "QuotaMet(- 1 2)".
        if (!event.targetId.empty() || event.amount != 1 || event.eventValue != 0)
            line += fmt::format("({} {} {})", event.targetId.empty() ? "-" : event.targetId, event.amount,
                                event.eventValue);
    }

    Lines events;
};

TEST_F(ContractRecorderTest, ARunRemembersItsItemsAndPurchasesUntilItEnds) {
    RecordItemExtractedOrSold("Gold Bar", 1, 80, "level_0");
    EXPECT_EQ(Events(), "ItemExtractedOrSold(Gold Bar 1 80) LevelItemExtractedOrSold(level_0 1 80)");
    // An amount of 0 is raised to 1, and a blank level yields no level event. The spelling differs
    // from "Gold Bar" on purpose: the end of the run must list that item once.
    RecordItemExtractedOrSold("goldbar", 0, 0, " ");
    EXPECT_EQ(Events(), "ItemExtractedOrSold(goldbar 1 0)");
    RecordInRunShopItemBought("Flashlight");
    EXPECT_EQ(Events(), "InRunShopItemBought(Flashlight 1 0) RunCompletedWithItem(Flashlight 1 0)");

    RecordRunCompleted(true, "level_0", true, false, true, 2, false, true);
    EXPECT_EQ(Events(),
              "RunCompleted RunCompletedAlive RunCompletedNoDamage RunCompletedWithFullInventory "
              "RunCompletedWithLowSprintUse(- 1 2) RunCompletedAfterInRunShopPurchase "
              "RunCompletedMultiplayer RunCompletedTeamOrFallbackSolo LevelRunCompleted(level_0 1 0) "
              "RunCompletedWithItem(Gold Bar 1 0) RunCompletedWithItem(Flashlight 1 0)");

    // With the items and the purchase forgotten, the same recorder now reports a run without a
    // purchase and no RunCompletedWithItem.
    RecordRunCompleted();
    EXPECT_EQ(Events(), "RunCompleted RunCompletedAlive RunCompletedNoPurchase RunCompletedSolo");

    // Without multiplayer a solo run also counts as RunCompletedTeamOrFallbackSolo, which the solo
    // run above did not.
    CompanyContractsManager::SetMultiplayerAvailable(false);
    RecordRunCompleted(false, "", false, false, false, 0, false, false);
    EXPECT_EQ(Events(), "RunCompleted RunCompletedNoPurchase RunCompletedWithLowSprintUse RunCompletedSolo "
                        "RunCompletedTeamOrFallbackSolo");
}

TEST_F(ContractRecorderTest, ASaleIsReportedByWorthAndByDay) {
    RecordItemSold("TV", 2, 75, 23, true, true);
    EXPECT_EQ(Events(), "ItemSold(TV 2 75) ItemExtractedOrSold(TV 2 75) DifferentItemTypesSold(TV 2 75) "
                        "ItemSoldHighValue(TV 2 75) ItemsSoldAtSalePercent(- 2 23) "
                        "ItemsSoldOnFirstQuotaDay(- 2 23) ItemsSoldBeforeFinalDay(- 2 23)");

    // Worths from 1 to 39 count as low and 0 does not. 40 and 74 are neither low nor high, while
    // the 75 above was high. With a percentage of 0 and both flags false, the three sale and day
    // events drop out too.
    for (const auto& [worth, low] : {std::pair{0, false}, {1, true}, {39, true}, {40, false}, {74, false}}) {
        RecordItemSold("TV", 1, worth, 0, false, false);
        EXPECT_EQ(Events(), fmt::format("ItemSold{0} ItemExtractedOrSold{0} DifferentItemTypesSold{0}{1}",
                                        fmt::format("(TV 1 {})", worth),
                                        low ? fmt::format(" ItemSoldLowValue(TV 1 {})", worth) : ""));
    }

    RecordQuotaValueAdded(130);
    // No days left makes it a final-day quota, and 2 days left are passed on as the event's value.
    RecordQuotaMet(0);
    RecordQuotaMet(2);
    EXPECT_EQ(Events(), "QuotaValueAdded(- 130 0) QuotaMet QuotaMetFinalDay QuotaMet(- 1 2) "
                        "QuotaMetWithDaysRemaining(- 1 2)");
}

} // namespace
} // namespace drennholt
