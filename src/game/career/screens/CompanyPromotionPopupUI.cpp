/*
 * Turns a promotion, whether just granted or still pending from earlier, into a queued request,
 * and shows it when the queue hands it back through ShowRequest. ShowPromotion stores the event
 * and its reward level, fills the widgets and starts the opening animation. Both buttons end in
 * StampThenHide, which plays the approval stamp and then closes; claiming differs only in asking
 * the manager for the rewards first. The stored event, the reward level and isStampingOrClosing
 * are shared by these steps, and OnHidden clears them. The debug keys replay a promotion past the
 * queue or award experience.
 */
#include "game/career/screens/CompanyPromotionPopupUI.h"

#include "engine/input/Input.h"
#include "engine/ui/WidgetProperties.h"
#include "game/career/level/CompanyLevelLocalization.h"
#include "game/career/screens/Burst.h"
#include "game/profile/PlayerNameValidator.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

namespace {

// A free function rather than member data, because the base constructor takes these values before
// any member of this class has been initialised.
CareerPopupTiming PromotionTiming() {
    return {.openDuration = 0.46f,
            .popInScale = 0.52f,
            .popInOffset = {0, -44},
            .popInTilt = -3.4f,
            .openScale = 0.58f,
            .openOffset = {0, -44},
            .openTilt = -2.6f,
            .fadeShare = 0.62f,
            .overshootOffset = {0, 10},
            .shakeSeconds = 0.34f,
            .headlinePeak = 1.13f,
            .countStart = 0.44f,
            .rewardPops = {1.08f, 1.22f, 1.36f},
            .idlePulses = {0, 0.24f, 0.48f}};
}

} // namespace

// Rebuilds the event that a fresh grant would have carried, so that pending claims and new
// promotions go through the same queue and display code.
CompanyPromotionEvent
CompanyPromotionPopupUI::BuildEventFromPendingClaim(const CompanyPromotionRewardClaim& claim) {
    CompanyPromotionEvent event;
    event.currentSnapshot = claim.currentSnapshot;
    event.previousRank = claim.previousRank;
    event.currentRank = claim.currentRank;
    event.promotionRewardLevel = claim.promotionRewardLevel;
    event.promotionRewards = claim.promotionRewards;
    event.levelBefore = claim.levelBefore;
    event.levelReached = claim.levelReached;
    // Kept at 1 or more: a claim from level 9 to 10 gives 1, from 9 to 12 gives 3, and one whose
    // two levels are equal still gives 1.
    event.levelsGained = std::max(1, claim.levelReached - claim.levelBefore);
    return event;
}

// With no level in the event, the rank's starting level comes before the snapshot's, which may
// have moved on. A rank that begins at 20, seen at company level 23, resolves to 20.
int CompanyPromotionPopupUI::ResolvePromotionRewardLevel(const CompanyPromotionEvent& event) {
    if (event.promotionRewardLevel > 0)
        return event.promotionRewardLevel;
    if (event.currentRank)
        return event.currentRank->UnlockCompanyLevel();
    return event.currentSnapshot.companyLevel;
}

CompanyPromotionPopupUI::CompanyPromotionPopupUI() : CareerPopup(PromotionTiming()) {
    electricFlashColor = {0.08f, 0.82f, 1, 0.72f};
    deactivateRootWhenHidden = true;
}

// The keys are read only in debug mode, so outside it neither can replay a pop-up or award
// experience.
void CompanyPromotionPopupUI::OnFrame() {
    if (!debugMode)
        return;
    if (Controls().WasPressed(debugReplayKey))
        DebugReplay();
    if (Controls().WasPressed(debugGrantCxpKey))
        DebugGrantCompanyXp();
}

void CompanyPromotionPopupUI::SubscribeTo(CompanyLevelManager& bound) {
    // Connected under this object as the key, which is what UnsubscribeFrom passes to Disconnect;
    // the two must keep using the same one.
    bound.PromotionGranted.Connect(this, &CompanyPromotionPopupUI::HandlePromotionGranted);
}

// Goes to the queue instead of calling ShowPromotion, so a promotion that arises while another
// career pop-up is up waits its turn.
void CompanyPromotionPopupUI::HandlePromotionGranted(const CompanyPromotionEvent& event) {
    CompanyProgressionPopupQueue::EnqueuePromotion(event);
}

// Queues one claim per call. Without a manager, or with nothing pending, it leaves the queue
// untouched.
void CompanyPromotionPopupUI::ShowNextPendingPromotionReward() {
    if (!manager)
        return;
    if (std::optional<CompanyPromotionRewardClaim> claim = manager->TryGetNextPendingPromotionReward())
        CompanyProgressionPopupQueue::EnqueuePromotion(BuildEventFromPendingClaim(*claim));
}

void CompanyPromotionPopupUI::ShowRequest(const CompanyProgressionPopupQueue::PopupRequest& request) {
    // A request that carries no promotion event is ignored, and the optional is not dereferenced.
    if (request.promotionEvent)
        ShowPromotion(*request.promotionEvent);
}

// The event and its reward level must be stored before ApplyToUi, which dereferences the event and
// uses the level to look up whether the rewards were already claimed.
void CompanyPromotionPopupUI::ShowPromotion(const CompanyPromotionEvent& event) {
    currentPromotionEvent = event;
    currentPromotionRewardLevel = ResolvePromotionRewardLevel(event);
    isStampingOrClosing = false;
    ApplyToUi();
    // The stamp object stays off while the player reads the pop-up; PlayStampAnimation switches it
    // on.
    if (promotionStampRoot)
        promotionStampRoot->SetActive(false);
    PopIn(currentPromotionEvent->currentSnapshot);
}

void CompanyPromotionPopupUI::ApplyPromotionEvent(const CompanyPromotionEvent& event) {
    const CompanyLevelSnapshot& snapshot = event.currentSnapshot;
    // The event's own rank and levels win over the snapshot's, which serve only to fill gaps. With
    // no levels in the event and a snapshot at level 10, the pop-up shows 9 to 10; at level 1 the
    // lower bound makes it 1 to 1.
    const CompanyRank rank = event.currentRank ? event.currentRank : snapshot.currentRank;
    const int before = event.levelBefore > 0 ? event.levelBefore : std::max(1, snapshot.companyLevel - 1);
    const int reached = event.levelReached > 0 ? event.levelReached : snapshot.companyLevel;
    ApplyShared(snapshot, before, reached, CompanyLevelLocalization::GetPromotionHeadline(),
                event.promotionRewards);
    // The same fallback goes to the saved-name lookup and to the text call, so both stand in with
    // the same wording.
    const std::string fallback = CompanyLevelLocalization::GetFallbackEmployeeName(fallbackPlayerName);
    if (playerNameText)
        PlayerNameValidator::ApplyToText(playerNameText.Get(),
                                         PlayerNameValidator::GetSavedDisplayName(fallback), fallback);
    if (rankReachedText)
        rankReachedText->SetText(
            rank ? CompanyLevelLocalization::GetRankName(rank)
                 : CompanyLevelLocalization::GetRankName(kUnrankedId, snapshot.CurrentRankName()));
    // A rank without a badge of its own gets the sprite the layout came with. If that has no
    // texture either, the image is switched off rather than drawn empty.
    if (rankBadgeImage) {
        rankBadgeImage->sprite = rank && !rank->RankBadgeSprite().empty()
                                     ? Sprite::Load(rank->RankBadgeSprite())
                                     : restingBadgeSprite;
        rankBadgeImage->SetEnabled(static_cast<bool>(rankBadgeImage->sprite.texture));
    }
    // A second copy of a promotion already paid offers nothing to claim.
    if (claimButton)
        claimButton->interactable =
            HasClaimableReward(event.promotionRewards, kMostPromotionGrants) && manager &&
            Prefs().GetInt(CompanyLevelManager::GetPromotionRewardClaimedKey(currentPromotionRewardLevel)) !=
                1;
    // Switched on again for each showing, because StampThenHide disables both buttons. The claim
    // button gets the same from the conditions above.
    if (laterButton)
        laterButton->interactable = true;
    if (promotionStampText)
        promotionStampText->SetText(CompanyLevelLocalization::GetPromotionApprovedStamp(stampText));
}

// Records the layout's resting look, which ResetOwnVisuals and the stamp animation return to. It
// has to run while the widgets are at rest; values taken in mid-animation would become the new
// resting state.
void CompanyPromotionPopupUI::CacheOwnVisuals() {
    if (promotionStampRoot) {
        // References already assigned are kept, and only empty ones are looked up on the stamp
        // object.
        if (!promotionStampRect)
            promotionStampRect = promotionStampRoot->Get<AnchoredRect>();
        if (!promotionStampCanvasGroup)
            promotionStampCanvasGroup = promotionStampRoot->Get<CanvasGroup>();
    }
    if (promotionStampRect) {
        stampRestingPosition = promotionStampRect->anchoredPosition;
        stampRestingRotation = promotionStampRect->Object().LocalRotation();
    }
    if (promotionStampGraphic)
        restingStampColor = promotionStampGraphic->color;
    if (rankReachedText)
        restingRankColor = rankReachedText->color;
    if (rankBadgeImage)
        restingBadgeSprite = rankBadgeImage->sprite;
}

// Undoes whatever an interrupted opening or stamp animation left behind, so the next one starts
// from the recorded colours, position and rotation. The stamp's alpha goes to 0, not to a recorded
// value, since it fades in from nothing.
void CompanyPromotionPopupUI::ResetOwnVisuals() {
    if (promotionStampGraphic)
        promotionStampGraphic->color = restingStampColor;
    if (rankReachedText) {
        rankReachedText->color = restingRankColor;
        rankReachedText->Object().SetLocalScale(Vec3(1));
    }
    if (rankBadgeImage) {
        rankBadgeImage->Object().SetLocalScale(Vec3(1));
        rankBadgeImage->Object().SetLocalRotation(kNoRotation);
    }
    if (promotionStampRect) {
        promotionStampRect->Object().SetLocalScale(Vec3(1));
        promotionStampRect->anchoredPosition = stampRestingPosition;
        promotionStampRect->Object().SetLocalRotation(stampRestingRotation);
    }
    if (promotionStampCanvasGroup)
        promotionStampCanvasGroup->alpha = 0;
}

// Drops the event and zeroes the reward level together. ClaimCurrentPromotionRewards relies on
// that pairing: a level above 0 means there is an event to read the rewards from.
void CompanyPromotionPopupUI::OnHidden() {
    for (const Ref<ParticleGraphic>& effect : stampParticles)
        if (effect)
            effect->Stop();
    if (promotionStampRoot)
        promotionStampRoot->SetActive(false);
    currentPromotionEvent.reset();
    currentPromotionRewardLevel = 0;
    isStampingOrClosing = false;
}

void CompanyPromotionPopupUI::AddOpenRows(const Sequence& sequence) {
    if (rankReachedText) {
        const Ref<SceneObject> rank(rankReachedText->Object());
        // The oversized start is set at once, ahead of the tween at 0.2 s, so the name is already
        // large when the pop-up appears. It settles to normal size at 0.66 s.
        rank->SetLocalScale(Vec3(1.55f));
        sequence.Insert(0.2f, TweenTo(ScaleOf(rank), Vec3(1), 0.46f).Eased(Ease::OutElastic, 1.15f, 0.52f));
        sequence.Insert(
            0.2f, TweenTo(ColorOf(Ref<Graphic>(rankReachedText)), hitColor, 0.12f).Looped(4, Loop::Yoyo));
    }
    if (rankBadgeImage) {
        const Ref<SceneObject> badge(rankBadgeImage->Object());
        badge->SetLocalScale(Vec3(0.65f));
        sequence.Insert(0.12f, TweenTo(ScaleOf(badge), Vec3(1), 0.48f).Eased(Ease::OutElastic, 1.05f, 0.55f));
        // One full turn, from 0.18 s to 0.9 s, so the badge ends upright as it began.
        sequence.Insert(0.18f, TweenTo(LocalEulerOf(badge), {0, 0, 360}, 0.72f).Eased(Ease::OutCubic));
    }
}

// A press counts only while the pop-up is up and no stamp is running, so a second press cannot
// claim twice. The reward effect needs the manager to confirm the claim, but the stamp and the
// close follow either way.
void CompanyPromotionPopupUI::ClaimCurrentPromotionRewards() {
    if (!isShowing || isStampingOrClosing)
        return;
    if (manager && currentPromotionRewardLevel > 0 &&
        manager->ClaimPromotionRewards(currentPromotionRewardLevel))
        PlayClaimDopamine(currentPromotionEvent->promotionRewards);
    StartRoutine(StampThenHide());
}

void CompanyPromotionPopupUI::ContinueWithoutClaim() {
    if (isShowing && !isStampingOrClosing)
        StartRoutine(StampThenHide());
}

Routine CompanyPromotionPopupUI::StampThenHide() {
    // Locks out both button handlers until OnHidden or the next ShowPromotion clears it.
    isStampingOrClosing = true;
    StopIdleDopamineLoop();
    if (claimButton)
        claimButton->interactable = false;
    if (laterButton)
        laterButton->interactable = false;
    // The stamp is awaited to its end, since hiding any earlier would cut it off.
    co_await StartRoutine(PlayStampAnimation());
    HidePopup();
}

Routine CompanyPromotionPopupUI::PlayStampAnimation() {
    if (promotionStampRoot) {
        // Scales the stamp's fall, fade and settling. With 0.5 it lands after 0.11 s, rebounds
        // until 0.19 s and is at rest size at 0.28 s. The shake, colour flash and punch keep fixed
        // lengths and only start earlier or later.
        const float s = stampDuration;
        promotionStampRoot->SetActive(true);
        if (promotionStampText)
            promotionStampText->SetText(CompanyLevelLocalization::GetPromotionApprovedStamp(stampText));
        if (promotionStampCanvasGroup)
            promotionStampCanvasGroup->alpha = 0;
        for (const Ref<ParticleGraphic>& effect : stampParticles)
            PlayBurst(effect);
        const Sequence stamp(Ref<const Referable>(this));
        if (promotionStampCanvasGroup)
            stamp.Insert(0, TweenTo(AlphaOf(promotionStampCanvasGroup), 1, 0.18f * s));
        if (promotionStampRect) {
            const Ref<SceneObject> rect(promotionStampRect->Object());
            // The starting pose is above the resting place, enlarged and tilted, and is set before
            // the tweens that bring the stamp down from it.
            promotionStampRect->anchoredPosition = stampRestingPosition + Vec2(0, 80);
            rect->SetLocalScale(Vec3(2.35f));
            rect->SetLocalRotation(AngleAxis(-13, kForward));
            stamp.Insert(0, TweenTo(AnchoredPositionOf(promotionStampRect), stampRestingPosition, 0.22f * s)
                                .Eased(Ease::InQuart));
            stamp.Insert(0, TweenTo(ScaleOf(rect), Vec3(0.92f), 0.22f * s).Eased(Ease::InQuart));
            stamp.Insert(0.22f * s, TweenTo(ScaleOf(rect), Vec3(1.06f), 0.16f * s).Eased(Ease::OutBack));
            stamp.Insert(0.38f * s, TweenTo(ScaleOf(rect), Vec3(1), 0.18f * s).Eased(Ease::OutQuad));
            stamp.Insert(
                0.2f * s,
                TweenTo(LocalRotationOf(rect), stampRestingRotation, 0.22f * s).Eased(Ease::OutBack));
            // Starts at the moment the fall ends, so the two tweens on the anchored position do
            // not overlap.
            stamp.Insert(0.22f * s, Shake(AnchoredPositionOf(promotionStampRect), {14, 9}, 0.28f, 20, 88));
        }
        // The sound, flash and punch begin at 0.2, slightly before the landing at 0.22, so that
        // they coincide with the hit.
        stamp.InsertCallback(0.2f * s, [this] { PlayClip(stampClip, 1); });
        if (promotionStampGraphic)
            stamp.Insert(0.2f * s,
                         TweenTo(ColorOf(promotionStampGraphic), stampHitColor, 0.08f).Looped(4, Loop::Yoyo));
        if (promotionStampText)
            stamp.Insert(0.2f * s, drennholt::Punch(ScaleOf(Ref<SceneObject>(promotionStampText->Object())),
                                                    Vec3(0.12f), 0.28f, 8, 1));
        stamp.Unscaled();
        co_await stamp;
        // Holds the finished stamp in view briefly before StampThenHide closes the pop-up.
        co_await RealSeconds(0.18);
    }
}

void CompanyPromotionPopupUI::DebugReplayCurrentPromotionPopup() {
    CompanyLevelManager* source = manager ? manager.Get() : CompanyLevelManager::instance();
    CompanyPromotionEvent event;
    if (source)
        event.currentSnapshot = source->GetSnapshot();
    const auto& track = source ? source->CareerTrack() : nullptr;
    event.currentRank = track ? track->GetRankForLevel(event.currentSnapshot.companyLevel)
                              : event.currentSnapshot.currentRank;
    // Replays the level at which the current rank began, not the current level. At company level
    // 12 with a rank that starts at 10, the event shows 9 to 10 and looks up the rewards of level
    // 10.
    const int level =
        event.currentRank ? event.currentRank->UnlockCompanyLevel() : event.currentSnapshot.companyLevel;
    if (track) {
        event.previousRank = track->GetRankForLevel(std::max(1, level - 1));
        event.promotionRewards = track->GetPromotionRewardsForLevel(level);
    }
    event.promotionRewardLevel = level;
    event.levelBefore = std::max(1, level - 1);
    event.levelReached = std::max(1, level);
    event.levelsGained = 1;
    // The callback captures the local event by reference, so it has to run before this method
    // returns; ShowPromotion then stores its own copy.
    ReplayPastTheQueue([this, &event] { ShowPromotion(event); });
}

void CompanyPromotionPopupUI::DebugGrantCompanyXp() {
    CompanyLevelManager* source = manager ? manager.Get() : CompanyLevelManager::instance();
    if (!source) {
        LogWarning(
            "CompanyPromotionPopupUI: Cannot grant debug CXP because no CompanyLevelManager is available.");
        return;
    }
    source->AwardCompanyXP(debugGrantCxpAmount, CompanyXpSource::Debug, "Promotion Popup Debug Grant");
}

} // namespace drennholt
