#pragma once

#include "game/career/screens/CareerPopup.h"

#include <optional>

namespace drennholt {

/// Announces a level at which a new rank begins: the employee's name, the rank and its badge, and the
/// promotion's rewards. Whichever button is pressed, the approval stamp comes down before the close; claim
/// pays the rewards, continue keeps them pending for the next time the pop-up finds the manager.
class CompanyPromotionPopupUI : public CareerPopup {
public:
    CompanyPromotionPopupUI();

    RequestType Kind() const override { return RequestType::Promotion; }
    void ShowRequest(const CompanyProgressionPopupQueue::PopupRequest& request) override;
    void ShowPromotion(const CompanyPromotionEvent& event);
    void ClaimCurrentPromotionRewards();
    void ContinueWithoutClaim();
    /// Queues the manager's lowest pending promotion, if any.
    void ShowNextPendingPromotionReward();
    void HandlePromotionGranted(const CompanyPromotionEvent& event);
    static CompanyPromotionEvent BuildEventFromPendingClaim(const CompanyPromotionRewardClaim& claim);
    /// The level whose rewards the event pays: its own, else its rank's, else its snapshot's.
    static int ResolvePromotionRewardLevel(const CompanyPromotionEvent& event);
    /// The current rank's promotion again, shown past the queue.
    void DebugReplayCurrentPromotionPopup();
    void DebugReplay() override { DebugReplayCurrentPromotionPopup(); }

    std::string fallbackPlayerName = "EMPLOYEE";
    std::string stampText = "PROMOTION APPROVED";
    Color stampHitColor{1, 0.14f, 0.08f, 1};
    float stampDuration = 0.5f;
    Key debugGrantCxpKey = Key::I;
    int debugGrantCxpAmount = 12000;

    Ref<Label> playerNameText;
    Ref<Label> rankReachedText;
    Ref<Image> rankBadgeImage;
    Ref<SceneObject> promotionStampRoot;
    Ref<CanvasGroup> promotionStampCanvasGroup;
    Ref<AnchoredRect> promotionStampRect;
    Ref<Label> promotionStampText;
    Ref<Graphic> promotionStampGraphic;
    AudioClipPtr stampClip;
    std::vector<Ref<ParticleGraphic>> stampParticles;

private:
    void OnFrame() override;
    void SubscribeTo(CompanyLevelManager& bound) override;
    void UnsubscribeFrom(CompanyLevelManager& bound) override { bound.PromotionGranted.Disconnect(this); }
    void OfferPending(CompanyLevelManager&) override { ShowNextPendingPromotionReward(); }
    void ApplyToUi() override { ApplyPromotionEvent(*currentPromotionEvent); }
    void ApplyPromotionEvent(const CompanyPromotionEvent& event);
    void AddOpenRows(const Sequence& sequence) override;
    void CacheOwnVisuals() override;
    void ResetOwnVisuals() override;
    void OnHidden() override;
    void OnClaimPressed() override { ClaimCurrentPromotionRewards(); }
    void OnLaterPressed() override { ContinueWithoutClaim(); }

    Routine StampThenHide();
    Routine PlayStampAnimation();
    void DebugGrantCompanyXp();

    std::optional<CompanyPromotionEvent> currentPromotionEvent;
    int currentPromotionRewardLevel = 0;
    bool isStampingOrClosing = false;
    Vec2 stampRestingPosition{};
    Quat stampRestingRotation = kNoRotation;
    Sprite restingBadgeSprite;
    Color restingStampColor{1, 1, 1, 1};
    Color restingRankColor{1, 1, 1, 1};
};

} // namespace drennholt
