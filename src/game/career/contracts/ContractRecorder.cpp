/*
 * Translates what happens in the game into progress events, often several for one happening, and
 * passes them to `RecordProgress`, which a derived class supplies. Every event leaves through
 * `Report`. Between calls it remembers the items of the current run and whether something was
 * bought in the run's shop. `RecordRunCompleted` uses up both, so items and purchases must be
 * reported before it to count for that run.
 */
#include "game/career/contracts/ContractRecorder.h"

#include "engine/core/Text.h"
#include "engine/scene/Device.h"
#include "game/career/contracts/ContractKeys.h"
#include "game/career/contracts/ContractProgress.h"

namespace drennholt {

using enum CompanyContractObjectiveType;

void ContractRecorder::RecordRunStarted() {
    Report(RunStarted);
}

void ContractRecorder::RecordRunCompleted(bool alive, std::string_view levelId, bool noDamage,
                                          bool noPurchase, bool fullInventory, int sprintBoostUses,
                                          bool boughtInRunShopItem, bool multiplayer) {
    // Both memories are cleared before the first event goes out, so the next run starts without
    // them. The exchange must stay left of the `||`: on the right it would be skipped whenever the
    // parameter is true, and the flag would leak into the next run.
    const bool bought = std::exchange(boughtInRunShopItemThisRun, false) || boughtInRunShopItem;
    const std::vector<std::string> itemIds = std::exchange(runItemIdsThisRun, {});

    Report(RunCompleted);
    if (alive)
        Report(RunCompletedAlive);
    if (noDamage)
        Report(RunCompletedNoDamage);
    // The caller's word is enough, and so is the absence of any known purchase. The overload
    // without arguments relies on the second.
    if (noPurchase || !bought)
        Report(RunCompletedNoPurchase);
    if (fullInventory)
        Report(RunCompletedWithFullInventory);
    // The uses travel as the event's value and not as its amount, so an objective can cap them
    // while each run still counts once. Zero uses are reported too.
    if (sprintBoostUses >= 0)
        Report(RunCompletedWithLowSprintUse, {}, 1, sprintBoostUses);
    if (bought)
        Report(RunCompletedAfterInRunShopPurchase);
    Report(multiplayer ? RunCompletedMultiplayer : RunCompletedSolo);
    // A solo run stands in for a team run only while multiplayer is marked as unavailable.
    if (multiplayer || !IsMultiplayerMarkedAvailable())
        Report(RunCompletedTeamOrFallbackSolo);
    if (!IsBlank(levelId))
        Report(LevelRunCompleted, levelId);
    // One event for each different item, since `RememberItem` has already dropped the repeats.
    for (const std::string& itemId : itemIds)
        Report(RunCompletedWithItem, itemId);
}

void ContractRecorder::RecordRunCompleted() {
    RecordRunCompleted(/*alive=*/true, /*levelId=*/{}, /*noDamage=*/false, /*noPurchase=*/false,
                       /*fullInventory=*/false, /*sprintBoostUses=*/-1, /*boughtInRunShopItem=*/false,
                       /*multiplayer=*/false);
}

void ContractRecorder::RecordRunCompletedWithItem(std::string_view itemId) {
    RememberItem(itemId);
    Report(RunCompletedWithItem, itemId);
}

void ContractRecorder::RecordRunRewardClaimed() {
    Report(RunRewardClaimed);
}

void ContractRecorder::RecordItemExtractedOrSold(std::string_view itemId, int count, int rawValue,
                                                 std::string_view levelId) {
    // Remembered so that `RecordRunCompleted` can later report the item as carried through the
    // run.
    RememberItem(itemId);
    Report(ItemExtractedOrSold, itemId, count, rawValue);
    // Here the level is the target and not the item, so objectives can name the levels that count.
    if (!IsBlank(levelId))
        Report(LevelItemExtractedOrSold, levelId, count, rawValue);
}

void ContractRecorder::RecordItemSold(std::string_view itemId, int count, int rawValue, int salePercent,
                                      bool firstQuotaDay, bool beforeFinalDay) {
    // One sale feeds three types. The last counts different item ids, so a count of 5 of one item
    // is still one kind. Unlike an extraction, a sale is not remembered for the run.
    for (const CompanyContractObjectiveType type : {ItemSold, ItemExtractedOrSold, DifferentItemTypesSold})
        Report(type, itemId, count, rawValue);
    // 75 and above is high and 1 to 39 is low. From 40 to 74 an item is neither, and one worth 0
    // or less is not low either.
    if (rawValue >= kHighItemValue)
        Report(ItemSoldHighValue, itemId, count, rawValue);
    else if (rawValue > 0 && rawValue <= kLowItemValue)
        Report(ItemSoldLowValue, itemId, count, rawValue);
    if (salePercent > 0)
        RecordItemsSoldAtSalePercent(count, salePercent);
    // From here on the event's value is the sale percentage and no longer the raw value, so an
    // objective's bounds apply to the percentage.
    if (firstQuotaDay)
        Report(ItemsSoldOnFirstQuotaDay, {}, count, salePercent);
    if (beforeFinalDay)
        Report(ItemsSoldBeforeFinalDay, {}, count, salePercent);
}

void ContractRecorder::RecordItemsSoldAtSalePercent(int count, int salePercent) {
    Report(ItemsSoldAtSalePercent, {}, count, salePercent);
}

void ContractRecorder::RecordItemsSoldOnFirstQuotaDay(int count) {
    Report(ItemsSoldOnFirstQuotaDay, {}, count);
}

void ContractRecorder::RecordItemsSoldBeforeFinalDay(int count) {
    Report(ItemsSoldBeforeFinalDay, {}, count);
}

void ContractRecorder::RecordInRunShopItemBought(std::string_view itemId) {
    // Stays set until the next `RecordRunCompleted` takes it.
    boughtInRunShopItemThisRun = true;
    Report(InRunShopItemBought, itemId);
    RecordRunCompletedWithItem(itemId);
}

void ContractRecorder::RecordQuotaValueAdded(int value) {
    // The value goes in as the amount, so a plain sum grows by it: 300 moves the contract by 300.
    Report(QuotaValueAdded, {}, value);
}

void ContractRecorder::RecordQuotaMet(int daysRemaining) {
    Report(QuotaMet, {}, 1, daysRemaining);
    // Zero or fewer days left counts as the final day. The days are also the event's value, so an
    // objective can ask for at least 2 left.
    Report(daysRemaining > 0 ? QuotaMetWithDaysRemaining : QuotaMetFinalDay, {}, 1, daysRemaining);
}

void ContractRecorder::RecordEnemyEncounterSurvived(std::string_view enemyId) {
    Report(EnemyEncounterSurvived, enemyId);
}

void ContractRecorder::RecordEnemyIntelUnlockedOrViewed(std::string_view enemyId) {
    Report(EnemyIntelUnlockedOrViewed, enemyId);
}

void ContractRecorder::RecordCurrencyEarned(std::string_view currencyType, int amount) {
    Report(CurrencyEarned, currencyType, amount);
}

void ContractRecorder::RecordCurrencySpent(std::string_view currencyType, int amount) {
    Report(CurrencySpent, currencyType, amount);
}

void ContractRecorder::RecordUpgradeLevelBought(std::string_view upgradeCode) {
    // A single purchase counts both as a level bought and as one level of its line, so objectives
    // of either type move.
    Report(UpgradeLevelBought, upgradeCode);
    RecordUpgradeLineLevelsBought(upgradeCode, 1);
}

void ContractRecorder::RecordUpgradeLineLevelsBought(std::string_view upgradeCode, int amount) {
    Report(UpgradeLineLevelsBought, upgradeCode, amount);
}

void ContractRecorder::RecordSkinEquipped(std::string_view skinId) {
    Report(SkinEquipped, skinId);
}

void ContractRecorder::RecordStoreTabOpened(std::string_view tabId) {
    Report(StoreTabsOpened, tabId);
}

void ContractRecorder::RecordDailyRewardSlotClaimed() {
    Report(DailyRewardSlotClaimed);
}

void ContractRecorder::RecordDailyCheckInForToday() {
    // The UTC day is the target. Check-ins are counted by different targets, so a second one on
    // the same day adds nothing.
    Report(DailyCheckIn, FormatDayKey(Time().UtcNow()));
}

void ContractRecorder::Report(CompanyContractObjectiveType type, std::string_view targetId, int amount,
                              int value) {
    RecordProgress({type, std::string(targetId), std::max(1, amount), value});
}

void ContractRecorder::RememberItem(std::string_view itemId) {
    // The normalized form serves only for the comparison. The list keeps the id as it was first
    // given, and an id that normalizes to nothing is ignored.
    const std::string normalized = NormalizeTargetId(itemId);
    if (!normalized.empty() && !ListsTarget(runItemIdsThisRun, normalized))
        runItemIdsThisRun.emplace_back(itemId);
}

} // namespace drennholt
