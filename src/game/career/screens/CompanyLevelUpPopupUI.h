#pragma once

#include "game/career/screens/CareerPopup.h"

#include <optional>

namespace drennholt {

/// Celebrates a gained level that is no promotion, and offers its rewards: claim pays them, later keeps
/// them pending for the next time the pop-up finds the manager.
class CompanyLevelUpPopupUI : public CareerPopup {
public:
    CompanyLevelUpPopupUI();

    RequestType Kind() const override { return RequestType::LevelUp; }
    void ShowRequest(const CompanyProgressionPopupQueue::PopupRequest& request) override;
    void ShowClaim(const CompanyLevelRewardClaim& claim);
    void ClaimCurrentLevelReward();
    void HideForLater();
    /// Queues the manager's lowest pending level, if any.
    void ShowNextPendingLevelReward();
    void HandleLevelUpGranted(const CompanyLevelUpEvent& event);
    /// The current level again, shown past the queue; its claim button cannot pay unless
    /// `debugClaimButtonInteractable`.
    void DebugReplayCurrentLevelPopup();
    void DebugReplay() override { DebugReplayCurrentLevelPopup(); }

private:
    void SubscribeTo(CompanyLevelManager& bound) override;
    void UnsubscribeFrom(CompanyLevelManager& bound) override { bound.LevelUpGranted.Disconnect(this); }
    void OfferPending(CompanyLevelManager&) override { ShowNextPendingLevelReward(); }
    void ApplyToUi() override { ApplyClaimToUi(*currentClaim); }
    void ApplyClaimToUi(const CompanyLevelRewardClaim& claim);
    void OnHidden() override { currentClaim.reset(); }
    void OnClaimPressed() override { ClaimCurrentLevelReward(); }
    void OnLaterPressed() override { HideForLater(); }

    std::optional<CompanyLevelRewardClaim> currentClaim;
};

} // namespace drennholt
