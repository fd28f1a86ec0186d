#pragma once

#include "engine/scene/Singleton.h"
#include "game/career/level/CompanyLevelEvents.h"
#include "game/career/level/RewardLedger.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace drennholt {

inline constexpr std::string_view kTotalCxpKey = "CompanyLevel_TotalCXP";

/// The player's company XP (CXP), and the levels, ranks and rewards that it comes to. A reward waits in the
/// profile until it is claimed.
class CompanyLevelManager : public Component, public Singleton<CompanyLevelManager> {
public:
    /// Without a track the level is 1, and every award and claim is refused.
    explicit CompanyLevelManager(std::shared_ptr<const CompanyCareerTrack> track = nullptr)
        : careerTrack(std::move(track)) {}

    const std::shared_ptr<const CompanyCareerTrack>& CareerTrack() const { return careerTrack; }
    void SetCareerTrack(std::shared_ptr<const CompanyCareerTrack> track);

    CompanyLevelSnapshot GetSnapshot() const;
    int TotalCxp() const { return totalCxp; }
    int CompanyLevel() const { return careerTrack ? careerTrack->GetLevelForTotalCxp(totalCxp) : 1; }
    CompanyRank CurrentRank() const { return GetSnapshot().currentRank; }
    bool IsAtMaxCompanyLevel() const { return GetSnapshot().isAtMaxCompanyLevel; }

    /// Raises `ProgressChanged`, then `PromotionGranted` or `LevelUpGranted` for each level gained, lowest
    /// first. An award that would add nothing is refused, and raises nothing.
    CompanyXpGrantResult AwardCompanyXP(int amount, CompanyXpSource source, std::string_view reason);

    void GrantRunStartedXP() { AwardCompanyXP(runStartedCxp, RunStarted, "Drennholt Entry"); }
    void GrantRunCompletionXP() { AwardCompanyXP(runCompletionCxp, RunCompletion, "Run Completion"); }
    void GrantItemSaleXP(int soldItemCount);
    void GrantQuotaSuccessXP() { AwardCompanyXP(quotaSuccessCxp, QuotaSuccess, "Quota Success"); }
    void GrantDailyCompanyContractXP();
    void GrantWeeklyCompanyContractXP();
    void GrantSpecialEventXP() { AwardCompanyXP(specialEventCxp, SpecialEvent, "Special Event"); }
    void AddCompanyXP(int amount) { AwardCompanyXP(amount, Manual, "Inspector Grant"); }
    CompanyXpGrantResult AddCompanyXPAndReturnResult(int amount);

    /// The lowest level that waits.
    std::optional<CompanyLevelRewardClaim> TryGetNextPendingLevelReward();
    /// False unless the level has been reached and waits.
    bool ClaimLevelRewards(int level) { return Claim(kLevelRewardLedger, level); }
    static bool IsLevelRewardPending(int level) { return kLevelRewardLedger.IsPending(level); }
    static bool IsLevelRewardClaimed(int level) { return kLevelRewardLedger.IsClaimed(level); }
    static void ClearLevelRewardPending(int level) { kLevelRewardLedger.ClearPending(level); }
    static std::string GetRewardPendingKey(int level) { return kLevelRewardLedger.PendingKey(level); }
    static std::string GetRewardClaimedKey(int level) { return kLevelRewardLedger.ClaimedKey(level); }

    std::optional<CompanyPromotionRewardClaim> TryGetNextPendingPromotionReward();
    bool ClaimPromotionRewards(int level) { return Claim(kPromotionRewardLedger, level); }
    static bool IsPromotionRewardPending(int level) { return kPromotionRewardLedger.IsPending(level); }
    static bool IsPromotionRewardClaimed(int level) { return kPromotionRewardLedger.IsClaimed(level); }
    static void ClearPromotionRewardPending(int level) { kPromotionRewardLedger.ClearPending(level); }
    static std::string GetPromotionRewardPendingKey(int level) {
        return kPromotionRewardLedger.PendingKey(level);
    }
    static std::string GetPromotionRewardClaimedKey(int level) {
        return kPromotionRewardLedger.ClaimedKey(level);
    }

    /// For a total that comes with its own reward flags: the levels that it gains are not announced.
    void ApplyCloudSaveState(int loadedTotalCxp) { SetTotal(loadedTotalCxp); }
    /// For a bare total: the levels that it gains are announced and their rewards offered.
    void ApplyLoadedTotalCxpFromExternalSave(int loadedTotalCxp);
    /// Back to level 1, with every reward to be earned again.
    void ResetCompanyLevelProgress();
    std::string GetSaveKey() const;

    void DebugGrant100Cxp() { AwardCompanyXP(100, Debug, "Debug Grant"); }
    void DebugResetProgress() { ResetCompanyLevelProgress(); }

    bool persistAcrossScenes = true;
    /// For the total. The rewards' flags are stored either way.
    bool saveToPlayerPrefs = true;
    std::string totalCxpPlayerPrefsKey{kTotalCxpKey};
    /// Lets the total grow past the start of the highest level, toward a longer track to come.
    bool allowCxpBankingAtMaxLevel = false;
    bool logDebugMessages = false;

    int dailyCompanyContractCxp = 425;
    int weeklyCompanyContractCxp = 2600;
    int runStartedCxp = 30;
    int runCompletionCxp = 45;
    /// For a sale's first item, for each further one, and at most.
    int itemSaleBaseCxp = 30;
    int itemSaleExtraItemCxp = 10;
    int itemSaleMaxCxp = 100;
    int quotaSuccessCxp = 100;
    int specialEventCxp = 200;

    Signal<const CompanyLevelSnapshot&> ProgressChanged;
    Signal<const CompanyLevelUpEvent&> LevelUpGranted;
    Signal<const CompanyPromotionEvent&> PromotionGranted;

    // For a scene's wiring; each is raised just after its namesake above.
    Signal<> onProgressChanged;
    Signal<> onLevelUp;
    Signal<> onPromoted;

private:
    using enum CompanyXpSource;

    void OnCreate() override;
    void OnStart() override { AnnounceProgress(GetSnapshot()); }
    void OnPause(bool paused) override;
    void OnQuit() override { SaveProgress(); }

    void LoadOnce();
    void SaveProgress() const;
    int ClampTotal(int total) const;
    /// Clamps, saves and announces it. Returns what was announced, whatever the listeners have done since.
    CompanyLevelSnapshot SetTotal(int total);
    void AnnounceProgress(const CompanyLevelSnapshot& snapshot);

    void DispatchProgressionEvents(const CompanyXpAward& award);
    void Promote(const CompanyXpAward& award, const CompanyCareerTrack& track, int level);
    void LevelUp(const CompanyXpAward& award, const CompanyCareerTrack& track, int level);
    std::optional<int> LowestClaimable(const RewardLedger& ledger) const;
    bool Claim(const RewardLedger& ledger, int level) const;

    std::shared_ptr<const CompanyCareerTrack> careerTrack;
    int totalCxp = 0;
    bool hasLoaded = false;
};

} // namespace drennholt
