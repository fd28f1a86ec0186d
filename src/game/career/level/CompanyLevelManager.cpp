/*
 * Keeps the player's total CXP and derives level, rank and rewards from it through the career
 * track. Changes to the total pass through SetTotal, which clamps, saves and announces it; only
 * the first load sets it directly. Awards and bare external totals then go on to
 * DispatchProgressionEvents, which walks the levels gained, marks their rewards as pending in a
 * ledger and raises a signal for each. Pending rewards are later offered lowest level first and
 * claimed through the same ledgers.
 */
#include "game/career/level/CompanyLevelManager.h"

#include "game/career/CareerLocalization.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

namespace {

// Zero or negative when an external save brings a total no higher than the present one, so callers
// test for more than 0.
int LevelsGained(const CompanyXpAward& award) {
    return award.currentSnapshot.companyLevel - award.previousSnapshot.companyLevel;
}

void LogAward(const CompanyXpAward& award) {
    const CompanyLevelSnapshot& now = award.currentSnapshot;
    if (LevelsGained(award) > 0)
        LogInfo("CompanyLevelManager: Company Level up to {} from {}. Applied {} CXP.", now.companyLevel,
                EnumName(award.xpSource), award.appliedCxp);
    else
        LogInfo("CompanyLevelManager: Awarded {} CXP from {}. Total CXP: {}.", award.appliedCxp,
                EnumName(award.xpSource), now.totalCxp);
}

} // namespace

// The total

void CompanyLevelManager::OnCreate() {
    // An instance that is not taken as the lasting one leaves the stored total unread.
    if (BecomeLastingInstance(persistAcrossScenes))
        LoadOnce();
}

void CompanyLevelManager::OnPause(bool paused) {
    if (paused)
        SaveProgress();
}

std::string CompanyLevelManager::GetSaveKey() const {
    return TextOr(totalCxpPlayerPrefsKey, kTotalCxpKey);
}

void CompanyLevelManager::LoadOnce() {
    // The flag is set even when saving is off, so turning saveToPlayerPrefs on later does not pull
    // in an old total over the current one.
    if (!std::exchange(hasLoaded, true) && saveToPlayerPrefs)
        totalCxp = ClampTotal(Prefs().GetInt(GetSaveKey()));
}

void CompanyLevelManager::SaveProgress() const {
    if (!saveToPlayerPrefs)
        return;
    Prefs().SetInt(GetSaveKey(), totalCxp);
    PublishCompanyLevelKeys();
}

// Without banking, the total stops at the start of the highest level: if that level begins at
// 10000, then 10500 becomes 10000. Without a track there is no upper bound, only the floor of 0.
int CompanyLevelManager::ClampTotal(int total) const {
    if (careerTrack && !allowCxpBankingAtMaxLevel)
        total = std::min(total, careerTrack->GetTotalCxpForLevel(careerTrack->LiveMaxCompanyLevel()));
    return std::max(0, total);
}

CompanyLevelSnapshot CompanyLevelManager::SetTotal(int total) {
    totalCxp = ClampTotal(total);
    SaveProgress();
    // Taken before the announcement, because a listener may change the total again and the caller
    // needs the state that belongs to this change.
    CompanyLevelSnapshot snapshot = GetSnapshot();
    AnnounceProgress(snapshot);
    return snapshot;
}

void CompanyLevelManager::AnnounceProgress(const CompanyLevelSnapshot& snapshot) {
    ProgressChanged(snapshot);
    onProgressChanged();
}

CompanyLevelSnapshot CompanyLevelManager::GetSnapshot() const {
    return careerTrack ? CompanyLevelSnapshot::Of(*careerTrack, totalCxp) : CompanyLevelSnapshot{totalCxp};
}

void CompanyLevelManager::SetCareerTrack(std::shared_ptr<const CompanyCareerTrack> track) {
    // A scene's wiring may call this ahead of `OnCreate`, and would save a 0 over the stored total.
    LoadOnce();
    careerTrack = std::move(track);
    // Runs the unchanged total through the new track's limit, so a shorter track can lower it.
    // Levels that differ between the tracks raise no level or promotion events.
    SetTotal(totalCxp);
}

void CompanyLevelManager::ApplyLoadedTotalCxpFromExternalSave(int loadedTotalCxp) {
    CompanyXpAward award{.previousSnapshot = GetSnapshot(), .reason = "External Save"};
    award.currentSnapshot = SetTotal(loadedTotalCxp);
    // Measured after clamping, so it is what really changed: 500 replaced by 800 gives 300. A
    // lower loaded total gives a negative number, and the dispatch below then does nothing.
    award.requestedCxp = award.appliedCxp = award.currentSnapshot.totalCxp - award.previousSnapshot.totalCxp;
    DispatchProgressionEvents(award);
}

void CompanyLevelManager::ResetCompanyLevelProgress() {
    const int levelBefore = CompanyLevel();
    // Without a track the widest possible range is cleared, since the levels that once had flags
    // cannot be known.
    const int lastLevel =
        careerTrack ? careerTrack->LiveMaxCompanyLevel() : CompanyLevelConstants::FutureExpandableMaxLevel;
    for (int level = 1; level <= lastLevel; ++level)
        for (const RewardLedger* ledger : {&kLevelRewardLedger, &kPromotionRewardLedger})
            ledger->SetFlags(level, /*pending=*/false, /*claimed=*/false);
    // Comes after the flags are cleared, so that listeners to ProgressChanged already find every
    // reward unearned.
    SetTotal(0);
    if (logDebugMessages)
        LogInfo("CompanyLevelManager: Reset Company Level progress from Company Level {}.", levelBefore);
}

// Awards

CompanyXpGrantResult CompanyLevelManager::AwardCompanyXP(int amount, CompanyXpSource source,
                                                         std::string_view reason) {
    const CompanyLevelSnapshot before = GetSnapshot();
    // Starts out as a refusal: both snapshots are the same, nothing is applied and accepted is
    // false. The early returns below can hand it back as it is.
    CompanyXpGrantResult result{{before, before, source, std::string(reason), amount}};
    result.totalCxpBefore = result.totalCxpAfter = totalCxp;
    if (amount <= 0)
        return result;
    if (!careerTrack) {
        LogWarning(
            "CompanyLevelManager: Cannot award Company XP because no Company Career Track is assigned.");
        return result;
    }

    // The addition saturates, so a huge award cannot wrap round to a negative total. With 9900 CXP
    // and a cap of 10000, an award of 250 yields 10000, of which 100 is applied.
    const int total = ClampTotal(SaturatingAdd(totalCxp, amount));
    // The new total can even be lower, when banking was switched off after CXP had been banked.
    // The award is then refused and the banked total stays untouched.
    if (total <= totalCxp) {
        result.reachedMaxLevel = before.isAtMaxCompanyLevel;
        return result;
    }

    result.accepted = true;
    // Must be worked out before SetTotal, which overwrites totalCxp.
    result.appliedCxp = total - totalCxp;
    result.totalCxpAfter = total;
    result.currentSnapshot = SetTotal(total);
    result.reachedMaxLevel = result.currentSnapshot.isAtMaxCompanyLevel;
    // Uses the local total and the returned snapshot, since a ProgressChanged listener may already
    // have moved the member on.
    FirebasePlayerAnalytics::TrackCompanyXp("awarded", EnumName(source), result.appliedCxp, total,
                                            result.currentSnapshot.companyLevel);
    DispatchProgressionEvents(result);
    if (logDebugMessages)
        LogAward(result);
    return result;
}

void CompanyLevelManager::GrantItemSaleXP(int soldItemCount) {
    if (soldItemCount <= 0)
        return;
    // With the default values, 3 items earn 30 + 2 * 10 = 50, and 12 items would earn 140 but are
    // held to 100. The sum is done in 64 bits so that a large count cannot overflow. The cap is
    // never taken below the base, so one item always earns its full amount.
    const int earned =
        SaturateToInt(itemSaleBaseCxp + std::int64_t{soldItemCount - 1} * itemSaleExtraItemCxp);
    AwardCompanyXP(std::min(earned, std::max(itemSaleMaxCxp, itemSaleBaseCxp)), ItemSale, "Item Sale");
}

void CompanyLevelManager::GrantDailyCompanyContractXP() {
    AwardCompanyXP(dailyCompanyContractCxp, CompanyContractsDaily, "Company Contracts Daily");
}

void CompanyLevelManager::GrantWeeklyCompanyContractXP() {
    AwardCompanyXP(weeklyCompanyContractCxp, CompanyContractsWeekly, "Company Contracts Weekly");
}

CompanyXpGrantResult CompanyLevelManager::AddCompanyXPAndReturnResult(int amount) {
    return AwardCompanyXP(amount, Manual, "Code Grant");
}

// Levels gained

void CompanyLevelManager::DispatchProgressionEvents(const CompanyXpAward& award) {
    // Held, since a listener may swap the track.
    const std::shared_ptr<const CompanyCareerTrack> track = careerTrack;
    if (!track || LevelsGained(award) <= 0)
        return;
    // Goes by the award's snapshots and not the live total, so awards made by listeners do not
    // alter this walk. From level 3 to 6 with a rank beginning at 5, it raises a level-up for 4, a
    // promotion for 5 and a level-up for 6.
    for (int level = award.previousSnapshot.companyLevel + 1; level <= award.currentSnapshot.companyLevel;
         ++level)
        if (track->GetRankForLevel(level) != track->GetRankForLevel(level - 1))
            Promote(award, *track, level);
        else
            LevelUp(award, *track, level);
    // Covers the level-ups, which mark their rewards without publishing.
    PublishCompanyLevelKeys();
}

void CompanyLevelManager::Promote(const CompanyXpAward& award, const CompanyCareerTrack& track, int level) {
    CompanyPromotionEvent event{award};
    event.previousRank = track.GetRankForLevel(level - 1);
    event.currentRank = track.GetRankForLevel(level);
    // The keepsake is copied into the event, so a queued event does not depend on the track
    // staying alive.
    if (const CompanyPromotionRewardDefinition* keepsake = track.GetPromotionRewardForLevel(level))
        event.promotionReward = *keepsake;
    // Counts the whole award, while the two levels below describe this step alone. For 3 to 6 with
    // a promotion at 5 that is 3 gained, from 4 to 5.
    event.levelsGained = LevelsGained(award);
    event.levelBefore = level - 1;
    event.levelReached = event.promotionRewardLevel = level;
    event.promotionRewards = track.GetPromotionRewardsForLevel(level);

    // Marked before the signal is raised, so that a listener can claim the reward at once.
    if (kPromotionRewardLedger.MarkPending(track, level))
        PublishCompanyLevelKeys();
    PromotionGranted(event);
    onPromoted();
}

void CompanyLevelManager::LevelUp(const CompanyXpAward& award, const CompanyCareerTrack& track, int level) {
    // Here too the mark precedes the signal. Its result is not needed, as
    // DispatchProgressionEvents publishes after the last level.
    kLevelRewardLedger.MarkPending(track, level);
    LevelUpGranted({award, level - 1, level, track.GetLevelRewardsForLevel(level)});
    onLevelUp();
}

// Rewards

std::optional<CompanyLevelRewardClaim> CompanyLevelManager::TryGetNextPendingLevelReward() {
    const std::optional<int> level = LowestClaimable(kLevelRewardLedger);
    if (!level)
        return std::nullopt;
    // A level is found only when there is a track, so careerTrack can be dereferenced here. The
    // snapshot shows the player's present state, which may be well past the level on offer.
    return CompanyLevelRewardClaim{.levelBefore = *level - 1,
                                   .levelReached = *level,
                                   .currentSnapshot = GetSnapshot(),
                                   .levelRewards = careerTrack->GetLevelRewardsForLevel(*level)};
}

std::optional<CompanyPromotionRewardClaim> CompanyLevelManager::TryGetNextPendingPromotionReward() {
    const std::optional<int> level = LowestClaimable(kPromotionRewardLedger);
    if (!level)
        return std::nullopt;
    // Both ranks are looked up again from the level, since the ledger is asked only for a level
    // number. As in Promote, the earlier rank is that of the level just below.
    return CompanyPromotionRewardClaim{.levelBefore = *level - 1,
                                       .levelReached = *level,
                                       .promotionRewardLevel = *level,
                                       .currentSnapshot = GetSnapshot(),
                                       .previousRank = careerTrack->GetRankForLevel(*level - 1),
                                       .currentRank = careerTrack->GetRankForLevel(*level),
                                       .promotionRewards = careerTrack->GetPromotionRewardsForLevel(*level)};
}

std::optional<int> CompanyLevelManager::LowestClaimable(const RewardLedger& ledger) const {
    return careerTrack ? ledger.LowestClaimable(*careerTrack, CompanyLevel()) : std::nullopt;
}

bool CompanyLevelManager::Claim(const RewardLedger& ledger, int level) const {
    // The level check comes before the ledger is touched. A pending mark can outlast a drop to a
    // lower total, and it cannot be claimed until the player reaches that level again.
    return careerTrack && level <= CompanyLevel() && ledger.Claim(*careerTrack, level);
}

} // namespace drennholt
