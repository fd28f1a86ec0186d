/*
 * Opens and closes the contracts panel with one shared timeline, `sequence`, and gives feedback
 * for tabs, refusals and rewards. Opening refreshes the content, puts the pop-up and its cards in
 * a start pose, then tweens them back to the stored rest pose; closing slides the cards out before
 * the pop-up drops. `isOpen` and `isAnimating` guard both directions, so a call made while either
 * animation runs is ignored. The completion callbacks clear `isAnimating`, and closing clears
 * `isOpen` only there.
 */
#include "engine/ui/WidgetProperties.h"
#include "game/career/DopamineManager.h"
#include "game/career/screens/CompanyContractsPanelUI.h"

namespace drennholt {

namespace {

// Multiplied onto a stored rest rotation, so the angle is relative to that pose and not absolute.
Quat Tilt(float degrees) {
    return AngleAxis(degrees, kForward);
}

} // namespace

void CompanyContractsPanelUI::OpenPanel() {
    if (isOpen || isAnimating)
        return;
    // Binding, manager and content come first because the poses and tweens below read the widgets
    // and the cards shown for `currentCadence`.
    BindHierarchy();
    ResolveManager();
    RefreshAll();
    sequence.Kill();
    Object().SetActive(true);
    isOpen = isAnimating = true;
    if (panelGroup) {
        panelGroup->interactable = true;
        panelGroup->catchesPointers = true;
    }
    // With nothing to animate the panel still counts as open, but `isAnimating` has to be cleared
    // here: no completion will do it, and ClosePanel would refuse from then on.
    if (!popupRect || !popupGroup) {
        isAnimating = false;
        return;
    }
    const Ref<SceneObject> popup(popupRect->Object());
    // The start pose for the tweens below. In y the pop-up goes from -72 past its rest position to
    // +18 at 0.22 s and settles on 0 at 0.38 s; its scale runs 0.62, 1.08, 1 over the same times.
    popupRect->anchoredPosition = popupPosition + Vec2(0, -72);
    popup->SetLocalScale(popupScale * 0.62f);
    popup->SetLocalRotation(popupRotation * Tilt(-3.5f));
    popupGroup->alpha = 0;
    if (panelGroup)
        panelGroup->alpha = 0;
    // The cards must be posed before CardsIn, which tweens from wherever they stand.
    EntryPose(currentCadence);
    sequence = Sequence(Ref<const Referable>(this));
    if (panelGroup)
        sequence.Insert(0, TweenTo(AlphaOf(panelGroup), 1, 0.12f));
    sequence.Insert(0, TweenTo(AlphaOf(popupGroup), 1, 0.18f));
    sequence.Insert(
        0, TweenTo(AnchoredPositionOf(popupRect), popupPosition + Vec2(0, 18), 0.22f).Eased(Ease::OutCubic));
    sequence.Insert(0, TweenTo(ScaleOf(popup), popupScale * 1.08f, 0.22f).Eased(Ease::OutBack));
    sequence.Insert(0,
                    TweenTo(LocalRotationOf(popup), popupRotation * Tilt(1.1f), 0.2f).Eased(Ease::OutCubic));
    sequence.Insert(0.22f, TweenTo(AnchoredPositionOf(popupRect), popupPosition, 0.16f).Eased(Ease::OutSine));
    sequence.Insert(0.22f, TweenTo(ScaleOf(popup), popupScale, 0.16f).Eased(Ease::OutBack));
    sequence.Insert(0.22f, TweenTo(LocalRotationOf(popup), popupRotation, 0.16f).Eased(Ease::OutSine));
    // A short flash on the overlay: an alpha of 0.6 rises to 0.78 between 0.12 s and 0.17 s, then
    // is back at 0.6 by 0.39 s. The cap keeps a nearly opaque overlay from passing 1.
    if (overlayImage) {
        const float alpha = overlayImage->color.a;
        sequence.Insert(0.12f,
                        TweenTo(AlphaOf(Ref<Graphic>(overlayImage)), std::min(1.0f, alpha + 0.18f), 0.05f));
        sequence.Insert(0.17f, TweenTo(AlphaOf(Ref<Graphic>(overlayImage)), alpha, 0.22f));
    }
    CardsIn(currentCadence, 0.055f, &sequence, 0.18f);
    // Puts the cards exactly on their rest values, whatever the easing left, and lets the panel be
    // closed.
    sequence.OnComplete([this] {
        isAnimating = false;
        for (MissionCardBinding* card : ShownCards(currentCadence)) {
            if (card->rect)
                card->rect->anchoredPosition = card->originalPosition;
            card->root->SetLocalScale(card->originalScale);
            card->root->SetLocalRotation(card->originalRotation);
            if (card->canvasGroup)
                card->canvasGroup->alpha = 1;
        }
    });
    sequence.Unscaled();
    PlayClip(openClip);
}

// `isOpen` stays true until the completion, so a toggle during the closing lands in this guard and
// not in OpenPanel.
void CompanyContractsPanelUI::ClosePanel() {
    if (!isOpen || isAnimating)
        return;
    sequence.Kill();
    isAnimating = true;
    PlayClip(closeClip);
    sequence = Sequence(Ref<const Referable>(this));
    const std::vector<MissionCardBinding*> shown = ShownCards(currentCadence);
    for (std::size_t index = 0; index < shown.size(); ++index) {
        const float at = 0.02f * static_cast<float>(index);
        if (shown[index]->rect)
            sequence.Insert(at, TweenTo(AnchoredPositionOf(shown[index]->rect),
                                        shown[index]->originalPosition + Vec2(75, 0), 0.16f)
                                    .Eased(Ease::InBack));
        if (shown[index]->canvasGroup)
            sequence.Insert(at, TweenTo(AlphaOf(shown[index]->canvasGroup), 0, 0.12f));
    }
    // The moment the last card's slide ends: four cards start at 0 to 0.06 s and take 0.16 s, so
    // the pop-up begins at 0.22 s. The empty case is split off because `size() - 1` is unsigned
    // and would wrap to a huge number.
    const float start = 0.16f + 0.02f * static_cast<float>(shown.empty() ? 0 : shown.size() - 1);
    if (popupRect && popupGroup) {
        const Ref<SceneObject> popup(popupRect->Object());
        sequence.Insert(start, TweenTo(ScaleOf(popup), popupScale * 1.03f, 0.08f).Eased(Ease::OutQuad));
        const float fall = start + 0.08f;
        sequence.Insert(
            fall,
            TweenTo(AnchoredPositionOf(popupRect), popupPosition + Vec2(0, -86), 0.22f).Eased(Ease::InBack));
        sequence.Insert(fall, TweenTo(ScaleOf(popup), popupScale * 0.68f, 0.22f).Eased(Ease::InBack));
        sequence.Insert(
            fall, TweenTo(LocalRotationOf(popup), popupRotation * Tilt(2.8f), 0.22f).Eased(Ease::InBack));
        sequence.Insert(fall, TweenTo(AlphaOf(popupGroup), 0, 0.18f));
        if (panelGroup)
            sequence.Insert(fall + 0.22f, TweenTo(AlphaOf(panelGroup), 0, 0.12f));
    }
    sequence.OnComplete([this] {
        isOpen = isAnimating = false;
        if (panelGroup) {
            panelGroup->interactable = false;
            panelGroup->catchesPointers = false;
        }
        // The pop-up is faded out by now, so its rest pose can be restored unseen.
        if (popupRect) {
            popupRect->anchoredPosition = popupPosition;
            popupRect->Object().SetLocalScale(popupScale);
            popupRect->Object().SetLocalRotation(popupRotation);
        }
    });
    sequence.Unscaled();
}

void CompanyContractsPanelUI::TogglePanel() {
    if (!isOpen)
        OpenPanel();
    else
        ClosePanel();
}

// Reaches the closed state without a tween, so it has to set the flags, input and rest pose that
// ClosePanel leaves to its completion, and the alphas that its tweens bring down.
void CompanyContractsPanelUI::HideImmediate() {
    sequence.Kill();
    isOpen = isAnimating = false;
    if (panelGroup) {
        panelGroup->alpha = 0;
        panelGroup->interactable = false;
        panelGroup->catchesPointers = false;
    }
    if (popupGroup)
        popupGroup->alpha = 0;
    if (popupRect) {
        popupRect->anchoredPosition = popupPosition;
        popupRect->Object().SetLocalScale(popupScale);
        popupRect->Object().SetLocalRotation(popupRotation);
    }
}

// Moves the cards aside, alternately: index 0 starts 118 to the negative side, index 1 as far to
// the positive one. Those with a canvas group are also made invisible, so CardsIn has to follow
// for the same cadence.
void CompanyContractsPanelUI::EntryPose(Cadence cadence) {
    const std::vector<MissionCardBinding*> shown = ShownCards(cadence);
    for (std::size_t index = 0; index < shown.size(); ++index) {
        MissionCardBinding& card = *shown[index];
        KillTweens(card.root);
        const bool even = index % 2 == 0;
        if (card.rect)
            card.rect->anchoredPosition = card.originalPosition + Vec2(even ? -118.0f : 118.0f, 0);
        card.root->SetLocalRotation(card.originalRotation * Tilt(even ? -0.8f : 0.8f));
        card.root->SetLocalScale(card.originalScale * 0.92f);
        if (card.canvasGroup)
            card.canvasGroup->alpha = 0;
    }
}

// With `into`, the tweens join the caller's timeline and the caller sets its time mode; without
// it, the cards get a timeline of their own. Card `index` starts at `at + stagger * index`: on
// opening, the third starts at 0.18 + 2 * 0.055 = 0.29 s and its slide ends at 0.67 s.
void CompanyContractsPanelUI::CardsIn(Cadence cadence, float stagger, const Sequence* into, float at) {
    const Sequence own = into ? *into : Sequence(Ref<const Referable>(this));
    const std::vector<MissionCardBinding*> shown = ShownCards(cadence);
    for (std::size_t index = 0; index < shown.size(); ++index) {
        MissionCardBinding& card = *shown[index];
        const float start = at + stagger * static_cast<float>(index);
        if (card.rect)
            own.Insert(start, TweenTo(AnchoredPositionOf(card.rect), card.originalPosition, 0.38f)
                                  .Eased(Ease::OutBack, 1.16f));
        own.Insert(start,
                   TweenTo(ScaleOf(card.root), card.originalScale * 1.025f, 0.18f).Eased(Ease::OutCubic));
        // Starts as the swell to 1.025 ends, so the two scale tweens don't overlap.
        own.Insert(start + 0.18f,
                   TweenTo(ScaleOf(card.root), card.originalScale, 0.14f).Eased(Ease::OutQuad));
        own.Insert(start,
                   TweenTo(LocalRotationOf(card.root), card.originalRotation, 0.28f).Eased(Ease::OutBack));
        if (card.canvasGroup)
            own.Insert(start, TweenTo(AlphaOf(card.canvasGroup), 1, 0.24f));
    }
    if (!into)
        own.Unscaled();
}

void CompanyContractsPanelUI::PulseTab(Cadence cadence) const {
    const Ref<Button>& tab = cadence == Cadence::Daily ? dailyTab : weeklyTab;
    if (tab)
        PunchScale(Ref<SceneObject>(tab->Object()), 0.11f, 0.28f, 8, 0.7f);
}

void CompanyContractsPanelUI::PunchScale(const Ref<SceneObject>& target, float amount, float duration,
                                         int vibrato, float elasticity, float delay) const {
    if (!target)
        return;
    Punch(ScaleOf(target), Vec3(amount), duration, vibrato, elasticity).Delayed(delay).Unscaled();
}

void CompanyContractsPanelUI::PlayClip(const AudioClipPtr& clip) const {
    const DopamineManager* feedback = DopamineManager::instance();
    // The panel's own source wins over the shared one of the DopamineManager; with neither, the
    // clip is skipped.
    AudioSource* source = audioSource ? audioSource.Get() : feedback ? feedback->audioSource.Get() : nullptr;
    if (clip && source)
        source->PlayOneShot(clip);
}

void CompanyContractsPanelUI::Denied() {
    PlayClip(deniedClip);
    if (popupRect)
        Shake(AnchoredPositionOf(popupRect), {14, 0}, 0.22f, 14, 90).Unscaled();
}

// Fires one kind of confetti at most, gold before silver: a contract paying both shows gold. The
// sound plays for any non-empty reward list.
void CompanyContractsPanelUI::PlayRewardFeedback(const CompanyContractDefinition* definition) const {
    DopamineManager* feedback = DopamineManager::instance();
    if (!feedback || !definition || definition->rewards.empty())
        return;
    const auto has = [&](CompanyContractRewardType type) {
        return std::ranges::any_of(definition->rewards,
                                   [type](const auto& reward) { return reward.rewardType == type; });
    };
    if (has(CompanyContractRewardType::Gold))
        feedback->ConfettiGold();
    else if (has(CompanyContractRewardType::Silver))
        feedback->ConfettiSilver();
    feedback->PlayRandomRewardSound();
}

} // namespace drennholt
