#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/input/Key.h"
#include "engine/scene/Tween.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleGraphic.h"
#include "engine/ui/Slider.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/career/screens/CompanyProgressionPopupQueue.h"

#include <vector>

namespace drennholt {

/// One reward of a career pop-up. A slot without a root is never shown.
struct CareerRewardSlot {
    void SetVisible(bool visible) const;
    /// What its pops and pulses move: the root, else the icon, else the amount.
    Ref<SceneObject> GetPulseTarget() const;
    bool IsShown() const { return root && root->IsActive(); }

    Ref<SceneObject> root;
    Ref<Image> icon;
    Ref<Label> quantityText;
    /// Only the promotion's slots name their reward.
    Ref<Label> rewardNameText;
};

using CompanyLevelUpRewardSlotUI = CareerRewardSlot;
using CompanyPromotionRewardSlotUI = CareerRewardSlot;

/// How one of the two pop-ups enters: its poses, its timings and where its rewards pop. Seconds of real
/// time; `openDuration` is the T of the other figures' "× T".
struct CareerPopupTiming {
    float openDuration = 0.42f;
    /// For the frame between activation and the entrance.
    float popInScale = 0.52f;
    Vec2 popInOffset{0, -42};
    float popInTilt = -3.5f;
    float openScale = 0.72f;
    Vec2 openOffset{0, -34};
    float openTilt = -2.8f;
    /// Of T.
    float fadeShare = 0.65f;
    Vec2 overshootOffset{0, 8};
    float shakeSeconds = 0.36f;
    float headlinePeak = 1.08f;
    /// When the bar starts to fill and the XP to count.
    float countStart = 0.36f;
    std::vector<float> rewardPops{1.0f, 1.16f};
    std::vector<float> idlePulses{0, 0.28f};
};

/// What the level-up and the promotion pop-ups share: finding the manager, being shown by the queue one
/// request at a time, the entrance with its XP count, the reward pops, the idle pulses, the feedback and
/// the close. Everything runs on real time, so a pop-up animates while the game stands still. A pop-up
/// that is switched off while it shows a request gives the queue back, and its reward stays pending.
class CareerPopup : public Component {
public:
    using RequestType = CompanyProgressionPopupQueue::RequestType;

    virtual RequestType Kind() const = 0;
    /// From the queue: starts at once, and returns before the entrance has played.
    virtual void ShowRequest(const CompanyProgressionPopupQueue::PopupRequest& request) = 0;
    /// From a key press while `debugMode` is on.
    virtual void DebugReplay() = 0;

    bool IsShowing() const { return isShowing; }

    float waitForManagerSeconds = 8;
    bool showPendingRewardsOnEnable = true;
    bool deactivateRootWhenHidden = false;
    /// Through the scene's `DopamineManager`, for the open and a paid claim.
    bool useDopamineManager = true;
    bool triggerGlobalConfettiOnOpen = true;
    bool triggerGlobalCoinsOnClaim = true;
    bool punchEntirePopup = true;
    bool pulseClaimButton = true;
    bool pulseRewardSlots = true;
    bool flashBackdrop = true;
    Color electricFlashColor{0.08f, 0.82f, 1, 0.75f};
    Color hitColor{0.35f, 0.95f, 1, 1};
    Color rewardHitColor{1, 0.85f, 0.22f, 1};
    float xpCountDuration = 1.05f;
    float rewardPopDuration = 0.32f;
    float closeDuration = 0.22f;
    bool debugMode = false;
    Key debugReplayKey = Key::R;
    bool debugClaimButtonInteractable = false;

    Ref<SceneObject> popupRoot;
    Ref<CanvasGroup> popupCanvasGroup;
    Ref<AnchoredRect> popupPanel;
    Ref<Label> headlineText;
    Ref<Label> levelBefore;
    Ref<Label> levelReached;
    Ref<Slider> companyXpSlider;
    Ref<Label> currentExp;
    Ref<Graphic> sliderFillGraphic;
    Ref<Graphic> backdropFlashGraphic;
    Ref<Graphic> panelGlowGraphic;
    std::vector<Ref<ParticleGraphic>> openParticles;
    std::vector<Ref<ParticleGraphic>> rewardParticles;
    std::vector<CareerRewardSlot> rewardSlots;
    Ref<Button> claimButton;
    /// "Later" on the level-up, "Continue" on the promotion.
    Ref<Button> laterButton;
    Ref<AudioSource> audioSource;
    AudioClipPtr openClip, hitClip, xpTickClip, rewardPopClip, claimClip, closeClip;

protected:
    explicit CareerPopup(CareerPopupTiming timing) : timing(std::move(timing)) {}

    // What each twin adds.
    virtual void SubscribeTo(CompanyLevelManager& bound) = 0;
    virtual void UnsubscribeFrom(CompanyLevelManager& bound) = 0;
    virtual void OfferPending(CompanyLevelManager& bound) = 0;
    /// The texts and icons for the request now held.
    virtual void ApplyToUi() = 0;
    /// Its own entrance rows, beside the shared ones.
    virtual void AddOpenRows(const Sequence& /*sequence*/) {}
    virtual void ResetOwnVisuals() {}
    virtual void CacheOwnVisuals() {}
    virtual void OnHidden() {}
    virtual void OnClaimPressed() = 0;
    virtual void OnLaterPressed() = 0;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    /// Fills what the scene left unset from what it did set.
    void ResolveRuntimeReferences();
    /// Shows the snapshot's level and XP, the bar empty, and the rewards of `grants` in the slots.
    void ApplyShared(const CompanyLevelSnapshot& snapshot, int before, int reached, std::string headline,
                     const RewardGrants& grants);
    void ApplyRewardSlots(const RewardGrants& grants) const;
    /// Pops the prepared pop-up in: the root now, the entrance a frame later.
    void PopIn(const CompanyLevelSnapshot& snapshot);
    /// A debug replay: whatever shows is dropped, `show` runs outside the queue, and its claim cannot pay
    /// unless `debugClaimButtonInteractable`.
    void ReplayPastTheQueue(const std::function<void()>& show);
    void PlayClip(const AudioClipPtr& clip, float volume) const;
    void PlayClaimDopamine(const RewardGrants& grants) const;
    void StopIdleDopamineLoop();
    /// The close, after which the queue hears of it.
    void HidePopup();
    void PrepareHidden();
    void KillActive();
    static void Punch(const Ref<SceneObject>& target, float amount, float duration, int vibrato,
                      float elasticity, const Sequence* into = nullptr, float at = 0);

    CareerPopupTiming timing;
    Ref<CompanyLevelManager> manager;
    CompanyLevelSnapshot shownSnapshot;
    Vec2 restingPosition{};
    Quat restingRotation = kNoRotation;
    bool isShowing = false;
    bool hasCachedVisualState = false;

private:
    Routine BindManagerWhenReady();
    void PreparePopInActivationState();
    Routine PlayPopInAfterActivation();
    void PlayOpenDopamine() const;
    void BindManager(CompanyLevelManager* next);
    void CacheOriginalVisualState();
    void ResetVisualState();
    void ResetVisualColorsOnly();
    /// Where the panel starts from, and the reward slots hidden, before an entrance tweens them home.
    void PoseBeforeEntrance(float scale, Vec2 offset, float tilt);
    void PlayOpenAnimation();
    // The parts of the open animation, each put into its sequence at its own times.
    void AddPanelEntrance(const Sequence& sequence);
    void AddLevelHits(const Sequence& sequence);
    void AddXpCount(const Sequence& sequence);
    void AppendRewardPop(const Sequence& sequence, const CareerRewardSlot& slot, float at);
    void StartIdleDopamineLoop();
    void ShowXp(int value, int required, bool atMaximum);

    RoutineHandle bindRoutine;
    RoutineHandle popInRoutine;
    Sequence activeSequence;
    Sequence idleSequence;
    Tween claimButtonPulseTween;
    Tween laterButtonPulseTween;
    std::vector<std::pair<Ref<Graphic>, Color>> restingColors;
    int lastTickSegment = -1;
};

} // namespace drennholt
