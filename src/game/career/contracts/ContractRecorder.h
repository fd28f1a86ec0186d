#pragma once

#include "game/career/contracts/CompanyContractObjectiveType.h"

#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

/// The side of `CompanyContractsManager` that the rest of the game reports to. It spells each report out as
/// the events that contracts count. An amount below 1 counts as 1.
class ContractRecorder {
public:
    /// The most that a sold item is worth and still of low value, and the least to be of high value.
    static constexpr int kLowItemValue = 39;
    static constexpr int kHighItemValue = 75;

    virtual void RecordProgress(const CompanyContractProgressEvent& event) = 0;

    void RecordRunStarted();
    /// Also reports the items and purchases remembered since the last completed run, and forgets them. The
    /// sprint boosts are left out when their number is negative.
    void RecordRunCompleted(bool alive, std::string_view levelId, bool noDamage, bool noPurchase,
                            bool fullInventory, int sprintBoostUses, bool boughtInRunShopItem,
                            bool multiplayer);
    /// A solo run survived, of which nothing else is known.
    void RecordRunCompleted();
    void RecordRunCompletedWithItem(std::string_view itemId);
    void RecordRunRewardClaimed();

    /// `rawValue` is what the item is worth before the sale's percentage.
    void RecordItemExtractedOrSold(std::string_view itemId, int count, int rawValue,
                                   std::string_view levelId);
    void RecordItemSold(std::string_view itemId, int count, int rawValue, int salePercent, bool firstQuotaDay,
                        bool beforeFinalDay);
    void RecordItemsSoldAtSalePercent(int count, int salePercent);
    void RecordItemsSoldOnFirstQuotaDay(int count);
    void RecordItemsSoldBeforeFinalDay(int count);
    void RecordInRunShopItemBought(std::string_view itemId);

    void RecordQuotaValueAdded(int value);
    void RecordQuotaMet(int daysRemaining);

    void RecordEnemyEncounterSurvived(std::string_view enemyId);
    void RecordEnemyIntelUnlockedOrViewed(std::string_view enemyId);

    void RecordCurrencyEarned(std::string_view currencyType, int amount);
    void RecordCurrencySpent(std::string_view currencyType, int amount);
    void RecordUpgradeLevelBought(std::string_view upgradeCode);
    void RecordUpgradeLineLevelsBought(std::string_view upgradeCode, int amount);
    void RecordSkinEquipped(std::string_view skinId);
    void RecordStoreTabOpened(std::string_view tabId);
    void RecordDailyRewardSlotClaimed();
    void RecordDailyCheckInForToday();

protected:
    ~ContractRecorder() = default;

    void Report(CompanyContractObjectiveType type, std::string_view targetId = {}, int amount = 1,
                int value = 0);

private:
    void RememberItem(std::string_view itemId);

    std::vector<std::string> runItemIdsThisRun;
    bool boughtInRunShopItemThisRun = false;
};

} // namespace drennholt
