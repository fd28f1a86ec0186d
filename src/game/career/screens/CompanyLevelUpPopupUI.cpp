#include "game/career/screens/CompanyLevelUpPopupUI.h"

#include "game/career/level/CompanyLevelLocalization.h"

namespace drennholt {

CompanyLevelUpPopupUI::CompanyLevelUpPopupUI() : CareerPopup(CareerPopupTiming{}) {}

void CompanyLevelUpPopupUI::SubscribeTo(CompanyLevelManager& bound) {
    bound.LevelUpGranted.Connect(this, [](const CompanyLevelUpEvent& event) {
        CompanyProgressionPopupQueue::EnqueueLevelUp(CompanyLevelRewardClaim::FromLevelUpEvent(event));
    });
}

void CompanyLevelUpPopupUI::OfferPending(CompanyLevelManager& bound) {
    if (std::optional<CompanyLevelRewardClaim> claim = bound.TryGetNextPendingLevelReward())
        CompanyProgressionPopupQueue::EnqueueLevelUp(std::move(*claim));
}

void CompanyLevelUpPopupUI::ShowRequest(const CompanyProgressionPopupQueue::PopupRequest& request) {
    if (request.levelRewardClaim)
        ShowClaim(*request.levelRewardClaim);
}

void CompanyLevelUpPopupUI::ShowClaim(const CompanyLevelRewardClaim& claim) {
    currentClaim = claim;
    ApplyToUi();
    BeginShowing(currentClaim->currentSnapshot);
}

void CompanyLevelUpPopupUI::ApplyToUi() {
    const CompanyLevelRewardClaim& claim = *currentClaim;
    ApplyShared(claim.currentSnapshot, claim.levelBefore, claim.levelReached,
                CompanyLevelLocalization::GetLevelUpHeadline(), claim.levelRewards);
    // Whether it was claimed before is the manager's to say, when claimed.
    if (claimButton)
        claimButton->interactable = claim.HasRewards();
}

void CompanyLevelUpPopupUI::ClaimCurrentLevelReward() {
    if (!isShowing)
        return;
    if (currentClaim && manager && manager->ClaimLevelRewards(currentClaim->levelReached))
        PlayClaimFeedback(currentClaim->levelRewards);
    HidePopup();
}

void CompanyLevelUpPopupUI::HideForLater() {
    if (isShowing)
        HidePopup();
}

void CompanyLevelUpPopupUI::DebugReplay() {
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
    isShowing = false;
    KillActive();
    StopIdleLoop();
    PrepareHidden();
    ShowClaim(claim);
    // A replay cannot pay.
    if (!debugClaimButtonInteractable && claimButton)
        claimButton->interactable = false;
}

} // namespace drennholt
