/*
 * Moves the company XP and the reward flags between the preferences and one record, and merges two
 * such records. Rewards are kept in two ledgers, each with a pending and a claimed flag per level;
 * kLedgers pairs each ledger with the record's two lists, so reading, applying and merging treat
 * both alike. Where a level is both pending and claimed, Apply and Merge let the claim win, so
 * that a reward is not offered twice.
 */
#include "game/career/cloud/CompanyLevelCloudSaveData.h"

#include "game/career/cloud/CloudRecordJson.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "game/profile/cloud/CloudSection.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

namespace {

using Record = CompanyLevelCloudSaveData;
using Levels = std::vector<int>;

constexpr auto kForEachField = [](auto& record, auto visit) {
    visit("version", record.version);
    visit("savedAtUtcTicks", record.savedAtUtcTicks);
    visit("totalCxp", record.totalCxp);
    visit("maxTrackedCompanyLevel", record.maxTrackedCompanyLevel);
    visit("levelRewardPendingLevels", record.levelRewardPendingLevels);
    visit("levelRewardClaimedLevels", record.levelRewardClaimedLevels);
    visit("promotionRewardPendingLevels", record.promotionRewardPendingLevels);
    visit("promotionRewardClaimedLevels", record.promotionRewardClaimedLevels);
};

struct LedgerFields {
    RewardLedger ledger;
    Levels Record::* pending;
    Levels Record::* claimed;
};

constexpr std::array<LedgerFields, 2> kLedgers{{
    {kLevelRewardLedger, &Record::levelRewardPendingLevels, &Record::levelRewardClaimedLevels},
    {kPromotionRewardLedger, &Record::promotionRewardPendingLevels, &Record::promotionRewardClaimedLevels},
}};

bool Lists(const Levels& levels, int level) {
    return std::ranges::find(levels, level) != levels.end();
}

// Puts the cloud's levels first, then those that the cached side adds, without repeats or levels
// below 1. For example, {2, 5} and {5, 7} with {2} excluded give {5, 7}.
Levels Unite(const Levels& cloud, const Levels& cached, const Levels& excluded = {}) {
    Levels united;
    for (const Levels* side : {&cloud, &cached})
        for (const int level : *side)
            if (level > 0 && !Lists(united, level) && !Lists(excluded, level))
                united.push_back(level);
    return united;
}

} // namespace

Record Record::FromLocalState() {
    const CompanyLevelManager* career = CompanyLevelManager::instance();
    Record record{.savedAtUtcTicks = Time().UtcNow(),
                  .totalCxp = career ? career->TotalCxp() : Prefs().GetInt(kTotalCxpKey)};
    for (const auto& [ledger, pending, claimed] : kLedgers) {
        // Going upwards keeps the lists in order, so the same flags give equal records; comparing
        // vectors depends on the order.
        for (int level = 1; level <= kLastTrackedLevel; ++level) {
            if (ledger.IsPending(level))
                (record.*pending).push_back(level);
            if (ledger.IsClaimed(level))
                (record.*claimed).push_back(level);
        }
    }
    return record;
}

void Record::Apply() const {
    for (const auto& [ledger, pending, claimed] : kLedgers) {
        for (int level = 1; level <= kLastTrackedLevel; ++level) {
            const bool isClaimed = Lists(this->*claimed, level);
            // Replaces the flags rather than adding to them: a tracked level in neither list has
            // both cleared.
            ledger.SetFlags(level, !isClaimed && Lists(this->*pending, level), isClaimed);
        }
    }
    const int total = std::max(0, totalCxp);
    Prefs().SetInt(kTotalCxpKey, total);
    PlayerPrefsSaveScheduler::RequestSave();

    // Comes last, so that the flags and the total are already in the preferences when the manager
    // gets the new total.
    if (CompanyLevelManager* career = CompanyLevelManager::instance())
        career->ApplyCloudSaveState(total);
}

std::optional<Record> Record::TryRead(std::string_view text) {
    return career_json::ReadRecord<Record>(text, kForEachField);
}

std::string Record::ToJson() const {
    return career_json::WriteRecord(*this, kForEachField);
}

Record Record::Merge(const Record& cloud, const Record& cached, const std::optional<Record>& base) {
    // From a base of 100, totals of 150 and 130 become 180, the base plus gains of 50 and 30.
    // Without a base the shared part is unknown, and adding could count it twice, so the result is
    // 150.
    Record merged{.totalCxp = base ? AddBothCounts(cloud.totalCxp, cached.totalCxp, base->totalCxp)
                                   : std::max(cloud.totalCxp, cached.totalCxp)};
    for (const auto& [ledger, pending, claimed] : kLedgers) {
        // The claims must be united first, since they are what the pending list leaves out: a
        // level 4 pending on one side and claimed on the other ends up claimed only.
        merged.*claimed = Unite(cloud.*claimed, cached.*claimed);
        merged.*pending = Unite(cloud.*pending, cached.*pending, merged.*claimed);
    }
    return merged;
}

} // namespace drennholt
