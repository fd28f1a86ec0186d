/*
 * Feeds level-up rewards into the shared pop-up queue and shows them when their turn comes. Both a
 * fresh level-up event and a pending reward become a claim that is enqueued, and the queue hands
 * it back through ShowRequest. The claim on screen is held in `currentClaim` from ShowClaim until
 * OnHidden clears it.
 */
#include "game/career/screens/CompanyLevelUpPopupUI.h"

#include "game/career/level/CompanyLevelLocalization.h"

namespace drennholt {

CompanyLevelUpPopupUI::CompanyLevelUpPopupUI() : CareerPopup(CareerPopupTiming{}) {}

void CompanyLevelUpPopupUI::SubscribeTo(CompanyLevelManager& bound) {
    bound.LevelUpGranted.Connect(this, &CompanyLevelUpPopupUI::HandleLevelUpGranted);
}

void CompanyLevelUpPopupUI::HandleLevelUpGranted(const CompanyLevelUpEvent& event) {
    CompanyProgressionPopupQueue::EnqueueLevelUp(CompanyLevelRewardClaim::FromLevelUpEvent(event));
}

void CompanyLevelUpPopupUI::ShowNextPendingLevelReward() {
    if (!manager)
        return;
    if (std::optional<CompanyLevelRewardClaim> claim = manager->TryGetNextPendingLevelReward())
        CompanyProgressionPopupQueue::EnqueueLevelUp(std::move(*claim));
}

void CompanyLevelUpPopupUI::ShowRequest(const CompanyProgressionPopupQueue::PopupRequest& request) {
    if (request.levelRewardClaim)
        ShowClaim(*request.levelRewardClaim);
}

void CompanyLevelUpPopupUI::ShowClaim(const CompanyLevelRewardClaim& claim) {
    // Stored first because ApplyToUi dereferences `currentClaim`.
    currentClaim = claim;
    ApplyToUi();
    PopIn(currentClaim->currentSnapshot);
}

void CompanyLevelUpPopupUI::ApplyClaimToUi(const CompanyLevelRewardClaim& claim) {
    ApplyShared(claim.currentSnapshot, claim.levelBefore, claim.levelReached,
                CompanyLevelLocalization::GetLevelUpHeadline(), claim.levelRewards);
    // Whether it was claimed before is the manager's to say, when claimed.
    if (claimButton)
        claimButton->interactable = claim.HasRewards();
}

// The manager decides whether the rewards are paid, and the celebration plays only if it says yes.
// The pop-up closes either way.
void CompanyLevelUpPopupUI::ClaimCurrentLevelReward() {
    if (!isShowing)
        return;
    if (currentClaim && manager && manager->ClaimLevelRewards(currentClaim->levelReached))
        PlayClaimDopamine(currentClaim->levelRewards);
    HidePopup();
}

void CompanyLevelUpPopupUI::HideForLater() {
    if (isShowing)
        HidePopup();
}

// Builds a claim for the current level without going through the manager's pending rewards. Level
// 5 shows as 4 to 5, while level 1 shows as 1 to 1 because both ends are held at 1 or more.
void CompanyLevelUpPopupUI::DebugReplayCurrentLevelPopup() {
    CompanyLevelManager* source = manager ? manager.Get() : CompanyLevelManager::instance();
    CompanyLevelRewardClaim claim;
    if (source) {
        claim.currentSnapshot = source->GetSnapshot();
        if (source->CareerTrack())
            claim.levelRewards =
                source->CareerTrack()->GetLevelRewardsForLevel(claim.currentSnapshot.companyLevel);
    } else {
        claim.currentSnapshot.cxpRequiredForNextLevel = claim.currentSnapshot.cxpToNextLevel = 120;
    }
    claim.levelReached = std::max(1, claim.currentSnapshot.companyLevel);
    claim.levelBefore = std::max(1, claim.levelReached - 1);
    // The lambda refers to the local claim, so it must run before this method returns; ShowClaim
    // keeps its own copy.
    ReplayPastTheQueue([this, &claim] { ShowClaim(claim); });
}

} // namespace drennholt
