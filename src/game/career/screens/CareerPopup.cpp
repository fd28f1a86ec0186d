/*
 * Runs the shared life of a career pop-up: binding to the level manager, filling in the labels and
 * reward slots, the entrance, an idle pulse and the closing. ApplyShared fills the content first,
 * then PopIn poses the panel invisibly, switches it on and, a frame later, plays the entrance,
 * whose completion starts the idle loop. HidePopup ends all of that, fades out and tells the
 * queue. The animations start from and return to one resting pose, cached once. The hooks for
 * subscribing, offering rewards and resetting further visuals are called at fixed points in this
 * order.
 */
#include "game/career/screens/CareerPopup.h"

#include "engine/input/Input.h"
#include "engine/ui/WidgetProperties.h"
#include "game/career/DopamineManager.h"
#include "game/career/level/CompanyLevelLocalization.h"
#include "game/career/level/CompanyLevelManagerLinker.h"
#include "game/career/screens/Burst.h"
#include "game/widgets/MenuNotificationSystem.h"

#include <cmath>

namespace drennholt {

namespace {

// The XP count ticks when it enters a new twelfth of its way, not on every change of the number.
constexpr int kTickSegments = 12;

Quat Tilt(float degrees) {
    return AngleAxis(degrees, kForward);
}

Ref<SceneObject> ObjectOf(const Ref<Label>& label) {
    return label ? Ref<SceneObject>(label->Object()) : Ref<SceneObject>();
}

void Scale(const Ref<SceneObject>& object, float scale) {
    if (object)
        object->SetLocalScale(Vec3(scale));
}

void PlayAll(const std::vector<Ref<ParticleGraphic>>& effects) {
    for (const Ref<ParticleGraphic>& effect : effects)
        PlayBurst(effect);
}

void StopAll(const std::vector<Ref<ParticleGraphic>>& effects) {
    for (const Ref<ParticleGraphic>& effect : effects)
        if (effect)
            effect->Stop();
}

// An even number of loops ends on the colour it began with: 2 loops of 0.08 seconds go out and
// back in 0.16. An odd number would leave the graphic in the flash colour.
Tween Flash(const Ref<Graphic>& graphic, Color color, float seconds, int loops) {
    return TweenTo(ColorOf(graphic), color, seconds).Looped(loops, Loop::Yoyo);
}

bool HasRewardType(const RewardGrants& grants, CompanyLevelRewardType type) {
    return std::ranges::any_of(grants, [type](const CompanyLevelRewardGrantDefinition& grant) {
        return grant.reward && grant.reward->RewardType() == type;
    });
}

/// Quietly nothing where the scene gave the celebration no sounds, rather than its warning.
void PlayGlobalRewardSound(DopamineManager& feedback) {
    if (feedback.audioSource && !feedback.rewardSounds.empty())
        feedback.PlayRandomRewardSound();
}

} // namespace

void CareerRewardSlot::SetVisible(bool visible) const {
    if (root)
        root->SetActive(visible);
}

// The whole slot where it has a root, otherwise its icon, otherwise its quantity label. The result
// is empty when the slot has none of them, so callers have to test it.
Ref<SceneObject> CareerRewardSlot::GetPulseTarget() const {
    if (root)
        return root;
    if (icon)
        return Ref<SceneObject>(icon->Object());
    return ObjectOf(quantityText);
}

// The order matters: the references are found first, then their resting look is recorded, and only
// then does hiding change anything.
void CareerPopup::OnCreate() {
    ResolveRuntimeReferences();
    CacheOriginalVisualState();
    PrepareHidden();
}

void CareerPopup::OnEnable() {
    ResolveRuntimeReferences();
    CacheOriginalVisualState();
    if (claimButton) {
        // Disconnecting first keeps a single handler on each button. With two, one press would run
        // the claim twice.
        claimButton->clicked.Disconnect(this);
        claimButton->clicked.Connect(this, [this] { OnClaimPressed(); });
    }
    if (laterButton) {
        laterButton->clicked.Disconnect(this);
        laterButton->clicked.Connect(this, [this] { OnLaterPressed(); });
    }
    CompanyProgressionPopupQueue::Register(*this);
    bindRoutine = StartRoutine(BindManagerWhenReady());
}

// Stops the routines before letting go of the manager, since a binding routine still running could
// attach it again. Unbinding also clears the reference, without which the next enabling would find
// a manager already there and offer nothing.
void CareerPopup::OnDisable() {
    if (claimButton)
        claimButton->clicked.Disconnect(this);
    if (laterButton)
        laterButton->clicked.Disconnect(this);
    bindRoutine.Stop();
    popInRoutine.Stop();
    KillActive();
    StopIdleDopamineLoop();
    CompanyProgressionPopupQueue::Unregister(*this);
    // Its reward stays pending in the manager, and is offered again at the next binding.
    if (isShowing) {
        isShowing = false;
        CompanyProgressionPopupQueue::Release(*this);
    }
    BindManager(nullptr);
}

void CareerPopup::OnFrame() {
    if (debugMode && Controls().WasPressed(debugReplayKey))
        DebugReplay();
}

// Tries once a frame until a manager turns up or the wait is over, then ends without a message.
// The linker on the same object is asked first and the global instance second. Time is counted
// unscaled, so a paused game does not prolong the wait. A wait of 0 means that not even one
// attempt is made.
Routine CareerPopup::BindManagerWhenReady() {
    auto* linker = Object().Get<CompanyLevelManagerLinker>();
    for (double elapsed = 0; !manager && elapsed < waitForManagerSeconds; elapsed += Time().UnscaledDelta()) {
        CompanyLevelManager* found = linker ? linker->TryGetManager() : nullptr;
        if (!found)
            found = CompanyLevelManager::instance();
        if (found) {
            BindManager(found);
            co_return;
        }
        co_await NextFrame();
    }
}

// Moves the subscriptions from the old manager to the next one; null only unsubscribes. Binding
// the same manager again does nothing, which prevents double subscriptions and a second offer of
// the same pending rewards.
void CareerPopup::BindManager(CompanyLevelManager* next) {
    if (manager.Get() == next)
        return;
    if (manager)
        UnsubscribeFrom(*manager);
    manager = next ? Ref<CompanyLevelManager>(*next) : Ref<CompanyLevelManager>();
    if (!manager)
        return;
    SubscribeTo(*manager);
    if (showPendingRewardsOnEnable)
        OfferPending(*manager);
}

// Fills in only what is still empty, so references set in the scene win and repeated calls do no
// harm. Root and panel are derived from each other first, because the canvas group is looked up on
// the root.
void CareerPopup::ResolveRuntimeReferences() {
    if (!popupRoot && popupPanel)
        popupRoot = Ref<SceneObject>(popupPanel->Object());
    if (!popupPanel && popupRoot)
        if (AnchoredRect* rect = popupRoot->Get<AnchoredRect>())
            popupPanel = *rect;
    if (!popupCanvasGroup && popupRoot)
        if (CanvasGroup* group = popupRoot->Get<CanvasGroup>())
            popupCanvasGroup = *group;
    if (!sliderFillGraphic && companyXpSlider && companyXpSlider->fill)
        if (Graphic* fill = companyXpSlider->fill->Object().Get<Graphic>())
            sliderFillGraphic = *fill;
    if (!audioSource)
        if (AudioSource* own = Object().Get<AudioSource>())
            audioSource = *own;
}

// Taken once, because later calls come when an animation may have moved or tinted things, and that
// pose would then become the resting one. References therefore have to be resolved before the
// first call: a graphic found later has no colour here to return to.
void CareerPopup::CacheOriginalVisualState() {
    if (hasCachedVisualState)
        return;
    hasCachedVisualState = true;
    if (popupPanel) {
        restingPosition = popupPanel->anchoredPosition;
        restingRotation = popupPanel->Object().LocalRotation();
    }
    for (const Ref<Graphic>& graphic :
         {backdropFlashGraphic, panelGlowGraphic, sliderFillGraphic, Ref<Graphic>(headlineText),
          Ref<Graphic>(levelBefore), Ref<Graphic>(levelReached), Ref<Graphic>(currentExp)})
        if (graphic)
            restingColors.emplace_back(graphic, graphic->color);
    CacheOwnVisuals();
}

void CareerPopup::ResetVisualColorsOnly() {
    for (const auto& [graphic, color] : restingColors)
        if (graphic)
            graphic->color = color;
}

// Puts back everything that the entrance, the pulses and the closing change, except the canvas
// group's alpha, which each caller sets for itself.
void CareerPopup::ResetVisualState() {
    ResetVisualColorsOnly();
    if (popupPanel) {
        popupPanel->Object().SetLocalScale(Vec3(1));
        popupPanel->anchoredPosition = restingPosition;
        popupPanel->Object().SetLocalRotation(restingRotation);
    }
    for (const Ref<SceneObject>& object :
         {ObjectOf(headlineText), ObjectOf(levelBefore), ObjectOf(levelReached), ObjectOf(currentExp)})
        Scale(object, 1);
    for (const Ref<Button>& button : {claimButton, laterButton})
        if (button)
            button->Object().SetLocalScale(Vec3(1));
    for (const CareerRewardSlot& slot : rewardSlots) {
        if (const Ref<SceneObject> target = slot.GetPulseTarget()) {
            target->SetLocalScale(Vec3(1));
            target->SetLocalRotation(kNoRotation);
        }
        // The icon is reset separately because it spins on its own during a reward pop, while the
        // pulse target is usually the slot's root.
        if (slot.icon) {
            slot.icon->Object().SetLocalScale(Vec3(1));
            slot.icon->Object().SetLocalRotation(kNoRotation);
        }
        Scale(ObjectOf(slot.quantityText), 1);
    }
    ResetOwnVisuals();
}

// Brings the pop-up to its closed state from any point, but does not stop tweens. Callers end
// those first, or a running one would write over the pose set here.
void CareerPopup::PrepareHidden() {
    if (popupCanvasGroup) {
        popupCanvasGroup->alpha = 0;
        popupCanvasGroup->interactable = false;
        popupCanvasGroup->catchesPointers = false;
    }
    ResetVisualState();
    StopAll(openParticles);
    StopAll(rewardParticles);
    OnHidden();
    // Never its own object, which would switch the pop-up off.
    if (deactivateRootWhenHidden && popupRoot && popupRoot.Get() != &Object())
        popupRoot->SetActive(false);
}

void CareerPopup::KillActive() {
    activeSequence.Kill();
    activeSequence = {};
}

// Fills in the content without showing anything. Slider and XP text start at zero even though the
// snapshot knows the final values, because AddXpCount runs them up during the entrance. This has
// to come before PopIn, which poses only the slots made visible here.
void CareerPopup::ApplyShared(const CompanyLevelSnapshot& snapshot, int before, int reached,
                              std::string headline, const RewardGrants& grants) {
    shownSnapshot = snapshot;
    if (levelBefore)
        levelBefore->SetText(CompanyLevelLocalization::FormatCompanyLevel(before));
    if (levelReached)
        levelReached->SetText(CompanyLevelLocalization::FormatCompanyLevel(reached));
    if (headlineText)
        headlineText->SetText(std::move(headline));
    if (companyXpSlider) {
        companyXpSlider->SetRange(0, 1);
        companyXpSlider->SetValueSilently(0);
    }
    ShowXp(0, snapshot.cxpRequiredForNextLevel, snapshot.isAtMaxCompanyLevel);
    ApplyRewardSlots(grants);
}

// Slots and grants are matched by position, and gaps are not closed up: if the first grant is
// invalid and the second valid, slot 0 is hidden and slot 1 shows the second. Grants beyond the
// last slot are not shown.
void CareerPopup::ApplyRewardSlots(const RewardGrants& grants) const {
    for (std::size_t index = 0; index < rewardSlots.size(); ++index) {
        const CareerRewardSlot& slot = rewardSlots[index];
        const CompanyLevelRewardGrantDefinition* grant = index < grants.size() ? &grants[index] : nullptr;
        if (!grant || !grant->IsValid()) {
            slot.SetVisible(false);
            continue;
        }
        slot.SetVisible(true);
        if (slot.icon) {
            const std::string& icon = grant->reward->RewardIcon();
            slot.icon->sprite = icon.empty() ? Sprite{} : Sprite::Load(icon);
            slot.icon->keepsAspect = true;
            slot.icon->SetEnabled(!icon.empty());
        }
        // With a name label the text is split, such as "+100" and "SILVER". Without one the
        // quantity label carries both, and the reward's own setting then decides about the plus
        // sign.
        if (slot.rewardNameText) {
            if (slot.quantityText)
                slot.quantityText->SetText(fmt::format("+{}", std::max(0, grant->amount)));
            slot.rewardNameText->SetText(CompanyLevelLocalization::GetRewardName(grant->reward.get(), true));
        } else if (slot.quantityText) {
            slot.quantityText->SetText(grant->reward->GetDisplayText(grant->amount));
        }
    }
}

void CareerPopup::ShowXp(int value, int required, bool atMaximum) {
    if (currentExp)
        currentExp->SetText(atMaximum ? CompanyLevelLocalization::FormatMaxCxp()
                                      : CompanyLevelLocalization::FormatCxpProgress(value, required));
}

// Expects the labels and slots to be filled already. The snapshot is kept because the XP count
// reads it a frame later, when the entrance is built. The panel is posed before its root is
// switched on, so it cannot appear for a frame at full size.
void CareerPopup::PopIn(const CompanyLevelSnapshot& snapshot) {
    shownSnapshot = snapshot;
    isShowing = true;
    ResolveRuntimeReferences();
    CacheOriginalVisualState();
    PreparePopInActivationState();
    if (popupRoot)
        popupRoot->SetActive(true);
    popInRoutine.Stop();
    popInRoutine = StartRoutine(PlayPopInAfterActivation());
}

void CareerPopup::PreparePopInActivationState() {
    KillActive();
    StopIdleDopamineLoop();
    if (popupCanvasGroup) {
        popupCanvasGroup->alpha = 0;
        popupCanvasGroup->interactable = false;
        popupCanvasGroup->catchesPointers = false;
    }
    PoseBeforeEntrance(timing.popInScale, timing.popInOffset, timing.popInTilt);
}

// The offset is added to the resting position, but scale and tilt replace the current values.
// Visible reward slots shrink to nothing and depend on the entrance to bring them back.
void CareerPopup::PoseBeforeEntrance(float scale, Vec2 offset, float tilt) {
    if (popupPanel) {
        popupPanel->Object().SetLocalScale(Vec3(scale));
        popupPanel->anchoredPosition = restingPosition + offset;
        popupPanel->Object().SetLocalRotation(Tilt(tilt));
    }
    for (const CareerRewardSlot& slot : rewardSlots)
        if (slot.IsShown())
            Scale(slot.GetPulseTarget(), 0);
}

// Input is enabled here, before the entrance has played, so a button can be pressed while the
// panel is still moving. HidePopup therefore has to cope with an unfinished entrance.
Routine CareerPopup::PlayPopInAfterActivation() {
    co_await NextFrame();
    if (popupCanvasGroup) {
        popupCanvasGroup->interactable = true;
        popupCanvasGroup->catchesPointers = true;
    }
    PlayClip(openClip, 1);
    PlayAll(openParticles);
    PlayOpenDopamine();
    PlayOpenAnimation();
}

void CareerPopup::PlayOpenDopamine() const {
    DopamineManager* feedback = useDopamineManager ? DopamineManager::instance() : nullptr;
    if (!feedback)
        return;
    PlayGlobalRewardSound(*feedback);
    if (triggerGlobalConfettiOnOpen && feedback->confettiEffect)
        feedback->ConfettiBurst();
}

// Resets first and poses afterwards, as the reset sets to full size the very scales that the
// entrance needs small or large. All parts go into one sequence, so that KillActive can end them
// together.
void CareerPopup::PlayOpenAnimation() {
    KillActive();
    StopIdleDopamineLoop();
    ResetVisualState();
    if (popupCanvasGroup)
        popupCanvasGroup->alpha = 0;
    PoseBeforeEntrance(timing.openScale, timing.openOffset, timing.openTilt);
    if (companyXpSlider)
        companyXpSlider->SetValueSilently(0);
    Scale(ObjectOf(headlineText), 0.94f);
    Scale(ObjectOf(levelReached), 1.7f);

    const Sequence sequence(Ref<const Referable>(this));
    activeSequence = sequence;
    AddPanelEntrance(sequence);
    AddLevelHits(sequence);
    AddOpenRows(sequence);
    AddXpCount(sequence);
    // A slot pops only if the timing has an entry for it. With three visible slots and two
    // entries, the third stays at scale 0 until the completion below sets it to 1.
    for (std::size_t index = 0; index < rewardSlots.size() && index < timing.rewardPops.size(); ++index)
        AppendRewardPop(sequence, rewardSlots[index], timing.rewardPops[index]);
    // Settles everything on exact resting values, whatever the overlapping tweens left behind,
    // before the idle loop begins to scale the same slots and buttons.
    sequence.OnComplete([this] {
        if (popupPanel) {
            popupPanel->Object().SetLocalScale(Vec3(1));
            popupPanel->anchoredPosition = restingPosition;
            popupPanel->Object().SetLocalRotation(restingRotation);
        }
        for (const CareerRewardSlot& slot : rewardSlots)
            if (slot.IsShown())
                Scale(slot.GetPulseTarget(), 1);
        ResetVisualColorsOnly();
        StartIdleDopamineLoop();
    });
    // Unscaled, so that the entrance also plays while the game's time stands still.
    sequence.Unscaled();
}

void CareerPopup::AddPanelEntrance(const Sequence& sequence) {
    const float t = timing.openDuration;
    if (popupCanvasGroup)
        sequence.Join(TweenTo(AlphaOf(popupCanvasGroup), 1, timing.fadeShare * t));
    if (flashBackdrop && backdropFlashGraphic)
        sequence.Join(Flash(backdropFlashGraphic, electricFlashColor, 0.08f, 2));
    if (popupPanel) {
        const Ref<SceneObject> panel(popupPanel->Object());
        sequence.Join(TweenTo(ScaleOf(panel), Vec3(1.08f), 0.45f * t).Eased(Ease::OutExpo));
        sequence.Append(TweenTo(ScaleOf(panel), Vec3(1), 0.45f * t).Eased(Ease::OutBack));
        // The panel shoots past its place and is called back before it arrives. With an
        // openDuration of 0.6, the overshoot would last until 0.3 seconds, but the return starts
        // at 0.228 and ends at 0.438.
        sequence.Insert(
            0, TweenTo(AnchoredPositionOf(popupPanel), restingPosition + timing.overshootOffset, 0.5f * t)
                   .Eased(Ease::OutExpo));
        sequence.Insert(
            0.38f * t,
            TweenTo(AnchoredPositionOf(popupPanel), restingPosition, 0.35f * t).Eased(Ease::OutBack));
        sequence.Insert(0, TweenTo(LocalRotationOf(panel), restingRotation, 0.68f * t).Eased(Ease::OutBack));
        if (punchEntirePopup)
            sequence.Insert(0.04f,
                            Shake(AnchoredPositionOf(popupPanel), {10, 5}, timing.shakeSeconds, 18, 88));
    }
    if (panelGlowGraphic)
        sequence.Insert(0.03f, Flash(panelGlowGraphic, hitColor, 0.12f, 2));
}

void CareerPopup::AddLevelHits(const Sequence& sequence) {
    if (const Ref<SceneObject> headline = ObjectOf(headlineText)) {
        sequence.Insert(0.08f,
                        TweenTo(ScaleOf(headline), Vec3(timing.headlinePeak), 0.18f).Eased(Ease::OutBack));
        sequence.Insert(0.22f, TweenTo(ScaleOf(headline), Vec3(1), 0.16f).Eased(Ease::OutQuad));
        sequence.Insert(0.1f, Flash(headlineText, hitColor, 0.12f, 4));
        sequence.InsertCallback(0.14f, [this] { PlayClip(hitClip, 1); });
    }
    if (const Ref<SceneObject> before = ObjectOf(levelBefore)) {
        Punch(before, 0.08f, 0.34f, 8, 0.8f, &sequence, 0.12f);
        sequence.Insert(0.12f, TweenTo(AlphaOf(Ref<Graphic>(levelBefore)), 0.58f, 0.18f));
    }
    if (const Ref<SceneObject> reached = ObjectOf(levelReached)) {
        sequence.Insert(0.16f,
                        TweenTo(ScaleOf(reached), Vec3(1), 0.42f).Eased(Ease::OutElastic, 1.15f, 0.52f));
        sequence.Insert(0.18f, Flash(levelReached, hitColor, 0.12f, 4));
        Punch(reached, 0.22f, 0.38f, 12, 1, &sequence, 0.55f);
    }
}

// Slider and number share start, duration and easing, so they move together. The slider's target
// is clamped to its range of 0 to 1.
void CareerPopup::AddXpCount(const Sequence& sequence) {
    const float endValue = std::clamp(shownSnapshot.progressToNextLevel01, 0.0f, 1.0f);
    const int countTarget = shownSnapshot.cxpIntoCurrentLevel;
    const int required = shownSnapshot.cxpRequiredForNextLevel;
    const bool atMaximum = shownSnapshot.isAtMaxCompanyLevel;
    const float count = timing.countStart;
    if (companyXpSlider)
        sequence.Insert(count,
                        TweenTo(ValueOf(companyXpSlider), endValue, xpCountDuration).Eased(Ease::OutCubic));
    if (sliderFillGraphic)
        sequence.Insert(count, Flash(sliderFillGraphic, hitColor, 0.14f, 8));
    if (!currentExp)
        return;
    // No segment equals -1, so the first update ticks too, also when the pop-up is shown again
    // with the same numbers.
    lastTickSegment = -1;
    sequence.Insert(count, TweenCount(Ref<const Referable>(this), 0, countTarget, xpCountDuration,
                                      [this, countTarget, required, atMaximum](int value) {
                                          ShowXp(value, required, atMaximum);
                                          // For a target of 240 a segment is 20 XP: 19 gives 0, 20
                                          // gives 1 and 240 gives 12. A frame that jumps over
                                          // several segments ticks once. A target of 0 would
                                          // divide by zero, so it counts as the last segment and
                                          // ticks a single time.
                                          const int segment = countTarget > 0
                                                                  ? value * kTickSegments / countTarget
                                                                  : kTickSegments;
                                          if (segment == std::exchange(lastTickSegment, segment))
                                              return;
                                          PlayClip(xpTickClip, 0.45f);
                                          Punch(ObjectOf(currentExp), 0.035f, 0.08f, 4, 0.5f);
                                      })
                               .Eased(Ease::OutCubic));
    sequence.Insert(count, Flash(currentExp, hitColor, 0.16f, 6));
}

// Grows the slot from the scale of 0 set before the entrance. With a rewardPopDuration of 0.4 it
// heads for 1.16 until 0.248 seconds after its start, while the shrinking to 1 begins at 0.18 and
// ends at 0.4, so the two overlap.
void CareerPopup::AppendRewardPop(const Sequence& sequence, const CareerRewardSlot& slot, float at) {
    const Ref<SceneObject> target = slot.GetPulseTarget();
    if (!slot.IsShown() || !target)
        return;
    const float p = rewardPopDuration;
    sequence.InsertCallback(at, [this] {
        PlayClip(rewardPopClip, 1);
        PlayAll(rewardParticles);
    });
    sequence.Insert(at, TweenTo(ScaleOf(target), Vec3(1.16f), 0.62f * p).Eased(Ease::OutBack));
    sequence.Insert(at + 0.45f * p, TweenTo(ScaleOf(target), Vec3(1), 0.55f * p).Eased(Ease::OutQuad));
    sequence.Insert(at, drennholt::Punch(LocalEulerOf(target), {0, 0, 5}, 1.25f * p, 10, 0.95f));
    if (slot.icon)
        sequence.Insert(at + 0.03f,
                        TweenTo(LocalEulerOf(Ref<SceneObject>(slot.icon->Object())), {0, 0, 360}, 0.46f)
                            .Eased(Ease::OutCubic));
    if (slot.quantityText) {
        Punch(ObjectOf(slot.quantityText), 0.18f, 0.34f, 9, 1, &sequence, at + 0.06f);
        sequence.Insert(at + 0.02f, Flash(slot.quantityText, rewardHitColor, 0.12f, 4));
    }
}

// Pulses the visible slots in turn, and the buttons on tweens of their own. A slot that starts at
// 0.5 grows until 0.92 and is back at 1.34 seconds. The slots share one sequence, which repeats as
// a whole and keeps their spacing.
void CareerPopup::StartIdleDopamineLoop() {
    StopIdleDopamineLoop();
    const Sequence sequence(Ref<const Referable>(this));
    float length = 0;
    if (pulseRewardSlots)
        for (std::size_t index = 0; index < rewardSlots.size() && index < timing.idlePulses.size(); ++index) {
            const Ref<SceneObject> target = rewardSlots[index].GetPulseTarget();
            if (!rewardSlots[index].IsShown() || !target)
                continue;
            const float at = timing.idlePulses[index];
            sequence.Insert(at, TweenTo(ScaleOf(target), Vec3(1.035f), 0.42f).Eased(Ease::InOutSine));
            sequence.Insert(at + 0.42f, TweenTo(ScaleOf(target), Vec3(1), 0.42f).Eased(Ease::InOutSine));
            length = at + 0.84f;
        }
    // Still 0 when no slot was added. The empty sequence is then killed rather than looped
    // forever.
    if (length > 0) {
        sequence.Looped(kForever, Loop::Restart).Unscaled();
        idleSequence = sequence;
    } else {
        sequence.Kill();
    }
    // A claim button that cannot be pressed does not pulse. This is read when the loop starts and
    // not followed afterwards.
    if (pulseClaimButton && claimButton && claimButton->interactable)
        claimButtonPulseTween = TweenTo(ScaleOf(Ref<SceneObject>(claimButton->Object())), Vec3(1.055f), 0.58f)
                                    .Eased(Ease::InOutSine)
                                    .Looped(kForever, Loop::Yoyo)
                                    .Unscaled();
    if (laterButton)
        laterButtonPulseTween = TweenTo(ScaleOf(Ref<SceneObject>(laterButton->Object())), Vec3(1.025f), 1.05f)
                                    .Eased(Ease::InOutSine)
                                    .Looped(kForever, Loop::Yoyo)
                                    .Unscaled();
}

// Ends the pulses but leaves each scale where it was. Callers that need the resting size go on to
// ResetVisualState.
void CareerPopup::StopIdleDopamineLoop() {
    idleSequence.Kill();
    claimButtonPulseTween.Kill();
    laterButtonPulseTween.Kill();
    idleSequence = {};
}

// Shows the pop-up again without telling the queue that it closed. Everything running is stopped
// before PrepareHidden, so show starts from the same state as a first opening. The claim button is
// switched off last, which overrides whatever show did to it.
void CareerPopup::ReplayPastTheQueue(const std::function<void()>& show) {
    isShowing = false;
    popInRoutine.Stop();
    KillActive();
    StopIdleDopamineLoop();
    PrepareHidden();
    show();
    if (!debugClaimButtonInteractable && claimButton)
        claimButton->interactable = false;
}

void CareerPopup::PlayClip(const AudioClipPtr& clip, float volume) const {
    if (clip && audioSource)
        audioSource->PlayOneShot(clip, std::clamp(volume, 0.0f, 1.0f));
}

// Gold takes precedence over Silver, and each needs its own coin. Grants of both kinds give gold
// coins, or silver ones if only the silver coin is set. Without a matching coin the plain confetti
// is used, and without the confetti effect there is none at all.
void CareerPopup::PlayClaimDopamine(const RewardGrants& grants) const {
    PlayClip(claimClip, 1);
    if (MenuNotificationSystem* toast = MenuNotificationSystem::Instance())
        toast->PlayCashSound();
    DopamineManager* feedback = useDopamineManager ? DopamineManager::instance() : nullptr;
    if (!feedback)
        return;
    PlayGlobalRewardSound(*feedback);
    if (!triggerGlobalCoinsOnClaim || !feedback->confettiEffect)
        return;
    if (HasRewardType(grants, CompanyLevelRewardType::Gold) && feedback->goldCoin)
        feedback->ConfettiGold();
    else if (HasRewardType(grants, CompanyLevelRewardType::Silver) && feedback->silverCoin)
        feedback->ConfettiSilver();
    else
        feedback->ConfettiBurst();
}

// Input goes off before the fade, so a second press cannot arrive while the panel is closing. The
// pop-up still counts as showing until the fade completes, and being disabled in between releases
// it from the queue in OnDisable instead.
void CareerPopup::HidePopup() {
    KillActive();
    popInRoutine.Stop();
    StopIdleDopamineLoop();
    PlayClip(closeClip, 0.75f);
    if (popupCanvasGroup) {
        popupCanvasGroup->interactable = false;
        popupCanvasGroup->catchesPointers = false;
    }
    const Sequence sequence(Ref<const Referable>(this));
    activeSequence = sequence;
    if (popupCanvasGroup)
        sequence.Insert(0, TweenTo(AlphaOf(popupCanvasGroup), 0, closeDuration));
    if (popupPanel) {
        sequence.Insert(0,
                        TweenTo(ScaleOf(Ref<SceneObject>(popupPanel->Object())), Vec3(0.92f), closeDuration)
                            .Eased(Ease::InBack));
        sequence.Insert(0,
                        TweenTo(AnchoredPositionOf(popupPanel), restingPosition + Vec2(0, -18), closeDuration)
                            .Eased(Ease::InBack));
    }
    // The queue is told last, so anything it does in response finds this pop-up already hidden and
    // no longer showing.
    sequence.OnComplete([this] {
        PrepareHidden();
        isShowing = false;
        CompanyProgressionPopupQueue::NotifyPopupClosed(this);
    });
    sequence.Unscaled();
}

// Adds the punch to a sequence at the given time, or plays it at once when there is none. Only the
// loose one is made unscaled here, because a sequence sets that for its contents. The free
// function needs its namespace, as this method hides its name.
void CareerPopup::Punch(const Ref<SceneObject>& target, float amount, float duration, int vibrato,
                        float elasticity, const Sequence* into, float at) {
    if (!target)
        return;
    const Tween punch = drennholt::Punch(ScaleOf(target), Vec3(amount), duration, vibrato, elasticity);
    if (into)
        into->Insert(at, punch);
    else
        punch.Unscaled();
}

} // namespace drennholt
