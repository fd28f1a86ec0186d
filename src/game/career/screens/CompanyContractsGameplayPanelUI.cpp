/*
 * Fills a pop-up with the daily contracts and animates it opening and closing. Data flows one way:
 * the bound manager's signals, a language change or the passive timer lead to `RefreshUI`, which
 * takes fresh snapshots and hands one to each row through `Apply`. Rows are refreshed whether or
 * not the pop-up is open, so opening only adds motion to content that is already current.
 * `OnCreate` must record the resting poses before anything moves, because opening, closing and
 * hiding all measure from them. `isOpen` changes at the start of an animation, and the single
 * `sequence` is killed before a new one is built.
 */
#include "game/career/screens/CompanyContractsGameplayPanelUI.h"

#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/ui/WidgetProperties.h"
#include "game/career/DopamineManager.h"
#include "game/career/contracts/CompanyContractLocalization.h"
#include "game/career/contracts/CompanyContractsManagerLinker.h"
#include "game/career/screens/CompanyContractsPanelUI.h"
#include "game/career/screens/WidgetNames.h"
#include "platform/localisation/Localisation.h"

#include <fmt/format.h>

#include <cmath>

namespace drennholt {

namespace {

using Localization = CompanyContractLocalization;

// A widget that the scene already set is kept. Otherwise the named object must exist and carry a
// `T`, or the reference stays empty, which is why later code tests each widget before using it.
template <class T>
void Fill(Ref<T>& widget, SceneObject& root, std::string_view name) {
    if (widget)
        return;
    if (SceneObject* found = FindNamedBelow(root, name))
        if (T* component = found->Get<T>())
            widget = *component;
}

// Adds up the rewards of one type and counts negative amounts as zero: Silver entries of 50, -10
// and 25 give 75. A contract without that type gives 0, so its label reads "+0".
int RewardSum(const CompanyContractDefinition& definition, CompanyContractRewardType type) {
    int sum = 0;
    for (const CompanyContractRewardDefinition& reward : definition.rewards)
        if (reward.rewardType == type)
            sum += std::max(0, reward.amount);
    return sum;
}

void SetText(const Ref<Label>& label, std::string text) {
    if (label)
        label->SetText(std::move(text));
}

} // namespace

// Records the row's resting pose and colour as they are at the moment of the call, so it has to
// run before any tween or tint touches the row. A row without a root is left unbound.
void CompanyGameplayContractSlotUI::BindFromHierarchy(const Sprite& silverSprite, const Sprite& cxpSprite) {
    if (!root)
        return;
    if (AnchoredRect* rect = root->Get<AnchoredRect>()) {
        rectTransform = *rect;
        originalAnchoredPosition = rect->anchoredPosition;
    }
    originalScale = root->LocalScale();
    if (!backgroundGraphic)
        if (Graphic* graphic = root->Get<Graphic>())
            backgroundGraphic = *graphic;
    if (backgroundGraphic) {
        originalBackgroundColor = backgroundGraphic->color;
        hasOriginalBackgroundColor = true;
    }
    Fill(titleText, *root, "MissionTitle");
    Fill(descriptionText, *root, "MissionDescription");
    Fill(statusText, *root, "ProgressText");
    Fill(silverQuantityText, *root, "SilverQuantity");
    Fill(cxpQuantityText, *root, "CxpQuantity");
    Fill(silverIcon, *root, "SilverImage");
    Fill(cxpIcon, *root, "CxpImage");
    // The slider is looked up by type, not by name, and inactive children count too. Its range is
    // forced to 0 to 1 because `Apply` feeds it a fraction.
    if (!progressSlider)
        if (Slider* slider = root->GetInChildren<Slider>(Inactive::Include))
            progressSlider = *slider;
    if (progressSlider) {
        progressSlider->SetRange(0, 1);
        if (!progressFillGraphic && progressSlider->fill)
            if (Graphic* fill = progressSlider->fill->Object().Get<Graphic>())
                progressFillGraphic = *fill;
    }
    // An icon is replaced only when the panel's sprite has a texture. With no such sprite the icon
    // keeps whatever the scene gave it.
    for (const auto& [icon, sprite] : {std::pair{silverIcon, &silverSprite}, {cxpIcon, &cxpSprite}})
        if (icon && sprite->texture) {
            icon->sprite = *sprite;
            icon->keepsAspect = true;
            icon->SetEnabled(true);
        }
}

void CompanyGameplayContractSlotUI::SetVisible(bool visible) const {
    if (root && root->IsActiveSelf() != visible)
        root->SetActive(visible);
}

// Puts back the position and scale recorded by `BindFromHierarchy`. Rotation was not recorded, so
// it goes to none.
void CompanyGameplayContractSlotUI::ResetTransform() const {
    if (rectTransform)
        rectTransform->anchoredPosition = originalAnchoredPosition;
    if (root) {
        root->SetLocalScale(originalScale);
        root->SetLocalRotation(kNoRotation);
    }
}

void CompanyContractsGameplayPanelUI::OnCreate() {
    if (!openButton)
        if (Button* own = Object().Get<Button>())
            openButton = *own;
    if (!audioSource) {
        AudioSource* own = Object().Get<AudioSource>();
        audioSource = own ? *own : Object().Add<AudioSource>(SoundSettings{.positional = false});
    }
    if (popupRoot && !popupCanvasGroup) {
        CanvasGroup* group = popupRoot->Get<CanvasGroup>();
        popupCanvasGroup = group ? *group : popupRoot->Add<CanvasGroup>();
    }
    // The resting pose is read here, ahead of `HideImmediate` below, which writes these same
    // values back to the panel. In the other order the panel would lose its placement from the
    // scene. The rows are bound first for the same reason.
    if (popupPanel) {
        restingPosition = popupPanel->anchoredPosition;
        restingScale = popupPanel->Object().LocalScale();
        restingRotation = popupPanel->Object().LocalRotation();
    }
    for (CompanyGameplayContractSlotUI& row : dailySlots)
        row.BindFromHierarchy(silverRewardSprite, cxpRewardSprite);
    HideImmediate();
}

void CompanyContractsGameplayPanelUI::OnEnable() {
    Service<Localisation>().languageChanged.Connect(this, [this] {
        RefreshUI();
        UpdateResetTimer();
    });
    // Each handler is disconnected before it is connected, so one click cannot run the action
    // twice if a connection is still there.
    for (const auto& [button, action] : {std::pair{openButton, &CompanyContractsGameplayPanelUI::OpenPopup},
                                         {closeButton, &CompanyContractsGameplayPanelUI::ClosePopup}})
        if (button) {
            button->clicked.Disconnect(this);
            button->clicked.Connect(this, [this, action] { (this->*action)(); });
        }
    // The manager is sought in three steps: from a linker on the same object, then from the live
    // instance, then by a routine that keeps looking. The linker's signal stays connected, so a
    // manager linked later replaces the one bound here.
    if (auto* linker = Object().Get<CompanyContractsManagerLinker>()) {
        linker->ManagerLinked.Connect(this, [this](CompanyContractsManager& linked) { Bind(&linked); });
        if (linker->Manager)
            Bind(linker->Manager.Get());
    }
    if (!manager) {
        if (CompanyContractsManager* live = CompanyContractsManager::instance())
            Bind(live);
        else
            bindRoutine = StartRoutine(BindWhenReady());
    }
    RefreshUI();
}

// Undoes what `OnEnable` connected, and stops the search routine so that it cannot bind a manager
// to a disabled panel. `Bind(nullptr)` drops the manager's signals without a refresh, so the
// widgets keep their last content.
void CompanyContractsGameplayPanelUI::OnDisable() {
    Service<Localisation>().languageChanged.Disconnect(this);
    if (auto* linker = Object().Get<CompanyContractsManagerLinker>())
        linker->ManagerLinked.Disconnect(this);
    for (const Ref<Button>& button : {openButton, closeButton})
        if (button)
            button->clicked.Disconnect(this);
    bindRoutine.Stop();
    Bind(nullptr);
    sequence.Kill();
    if (openButton)
        openButton->Object().SetLocalScale(Vec3(1));
    if (popupPanel)
        KillTweens(Ref<SceneObject>(popupPanel->Object()));
    for (const CompanyGameplayContractSlotUI& row : dailySlots)
        if (row.root)
            KillTweens(row.root);
}

void CompanyContractsGameplayPanelUI::OnFrame() {
    if (debugMode && Controls().WasPressed(debugToggleKey))
        TogglePopup();
    refreshTimer += useUnscaledTime ? Time().UnscaledDelta() : Time().Delta();
    // The interval never falls below 0.2 seconds: a `passiveRefreshSeconds` of 0 still gives about
    // five refreshes a second rather than one per frame.
    if (refreshTimer >= std::max(0.2f, passiveRefreshSeconds)) {
        refreshTimer = 0;
        UpdateResetTimer();
        RefreshUI();
    }
}

// Looks once per frame and counts unscaled time, so the wait also runs out while the game is
// paused. It ends early if the linker binds a manager meanwhile. After a timeout, only the
// linker's signal or the next enable can bind one.
Routine CompanyContractsGameplayPanelUI::BindWhenReady() {
    for (double waited = 0; !manager && waited < waitForManagerSeconds; waited += Time().UnscaledDelta()) {
        if (CompanyContractsManager* live = CompanyContractsManager::instance()) {
            Bind(live);
            co_return;
        }
        co_await NextFrame();
    }
}

// Binding the same manager again is a no-op, which keeps each signal connected once. A change of
// manager releases the old signals before the new ones are connected, and null only releases.
void CompanyContractsGameplayPanelUI::Bind(CompanyContractsManager* next) {
    if (manager.Get() == next)
        return;
    if (manager) {
        manager->ContractsChanged.Disconnect(this);
        manager->ContractProgressChanged.Disconnect(this);
        manager->ContractCompleted.Disconnect(this);
        manager->ContractSetReset.Disconnect(this);
    }
    manager = next ? Ref<CompanyContractsManager>(*next) : Ref<CompanyContractsManager>();
    if (!next)
        return;
    const auto daily = [](const CompanyContractSnapshot& snapshot) {
        return snapshot.definition->cadence == CompanyContractCadence::Daily;
    };
    next->ContractsChanged.Connect(this, [this] { RefreshUI(); });
    // Contracts of other cadences raise the same signals, so these handlers filter for the daily
    // ones.
    next->ContractProgressChanged.Connect(this, [this, daily](const CompanyContractSnapshot& snapshot) {
        if (daily(snapshot))
            RefreshUI();
    });
    next->ContractCompleted.Connect(this, [this, daily](const CompanyContractSnapshot& snapshot) {
        if (!daily(snapshot))
            return;
        // The flag makes this pass leave the row backgrounds alone. The next ordinary refresh puts
        // their recorded colour back.
        RefreshUI(true);
        PlayCompletionFeedback();
    });
    next->ContractSetReset.Connect(this, [this](CompanyContractCadence cadence) {
        if (cadence != CompanyContractCadence::Daily)
            return;
        RefreshUI();
        UpdateResetTimer();
    });
    RefreshUI();
}

void CompanyContractsGameplayPanelUI::RefreshUI(bool completionPass) {
    const std::vector<CompanyContractSnapshot> snapshots =
        manager ? manager->GetDailySnapshots() : std::vector<CompanyContractSnapshot>{};
    // Having no manager and having a manager without daily contracts look the same to the player.
    if (snapshots.empty()) {
        ShowEmptyState();
        return;
    }
    // Rows and snapshots are paired by index. With three rows and two snapshots the third row gets
    // null and hides; snapshots beyond the last row are not shown.
    for (std::size_t index = 0; index < dailySlots.size(); ++index)
        Apply(dailySlots[index], index < snapshots.size() ? &snapshots[index] : nullptr, completionPass);
    UpdateResetTimer();
}

void CompanyContractsGameplayPanelUI::Apply(CompanyGameplayContractSlotUI& row,
                                            const CompanyContractSnapshot* snapshot, bool completionPass) {
    if (!row.IsReady())
        return;
    if (!snapshot || !snapshot->definition) {
        row.SetVisible(false);
        return;
    }
    row.SetVisible(true);
    const CompanyContractDefinition& definition = *snapshot->definition;
    // A target below 1 is treated as 1, so the text never reads "0/0" and the clamp's bounds stay
    // in order. Progress of 12 against a target of 10 shows as 10/10. Without a state the count is
    // rebuilt from the fraction: 0.66 of 3 is 1.98, shown as 2.
    const int target = std::max(1, snapshot->targetAmount);
    const int progress = snapshot->state ? std::clamp(snapshot->state->progress, 0, target)
                                         : static_cast<int>(std::nearbyint(snapshot->progress01 * target));
    const bool done = snapshot->isComplete || snapshot->isClaimed;
    SetText(row.titleText, Localization::ToDisplayUpper(Localization::GetContractTitle(&definition)));
    SetText(row.descriptionText,
            fmt::format("{}  {}/{}",
                        Localization::ToDisplayUpper(Localization::GetContractObjective(&definition)),
                        progress, target));
    const Color color = done ? completedColor : inProgressColor;
    if (row.statusText) {
        row.statusText->SetText(done ? Localization::GetUi("Completed", completedText, true)
                                     : Localization::GetUi("InProgress", inProgressText, true));
        row.statusText->color = color;
    }
    if (row.progressFillGraphic)
        row.progressFillGraphic->color = color;
    // A completed or claimed contract always gets a full bar, whatever fraction its snapshot
    // carries.
    if (row.progressSlider)
        row.progressSlider->SetValueSilently(done ? 1 : snapshot->progress01);
    SetText(row.silverQuantityText,
            fmt::format("+{}", RewardSum(definition, CompanyContractRewardType::Silver)));
    SetText(row.cxpQuantityText,
            fmt::format("+{}", RewardSum(definition, CompanyContractRewardType::CompanyXP)));
    if (!completionPass && row.backgroundGraphic && row.hasOriginalBackgroundColor)
        row.backgroundGraphic->color = row.originalBackgroundColor;
}

// The first ready row carries the message and the other ready rows hide. If row 0 is not ready,
// row 1 takes its place.
void CompanyContractsGameplayPanelUI::ShowEmptyState() {
    bool first = true;
    for (CompanyGameplayContractSlotUI& row : dailySlots) {
        if (!row.IsReady())
            continue;
        row.SetVisible(first);
        // `std::exchange` returns the old value and clears the flag, so only one row gets past
        // this line.
        if (!std::exchange(first, false))
            continue;
        SetText(row.titleText, Localization::GetUi("NoContracts", noContractsText, true));
        SetText(row.descriptionText, Localization::GetUi("BoardOffline", boardOfflineText, true));
        SetText(row.statusText, Localization::GetUi("Waiting", waitingText, true));
        SetText(row.silverQuantityText, "+0");
        SetText(row.cxpQuantityText, "+0");
        if (row.progressSlider)
            row.progressSlider->SetValueSilently(0);
    }
    SetText(resetTimeText, "--:--:--");
}

// Does nothing without a manager, so the placeholder from the empty state stays. The countdown is
// measured against UTC.
void CompanyContractsGameplayPanelUI::UpdateResetTimer() {
    if (resetTimeText && manager)
        resetTimeText->SetText(FormatContractCountdown(
            manager->GetNextResetTicks(CompanyContractCadence::Daily), Time().UtcNow()));
}

void CompanyContractsGameplayPanelUI::OpenPopup() {
    // Opening an open pop-up only refreshes it and does not replay the entrance.
    if (isOpen) {
        RefreshUI();
        return;
    }
    isOpen = true;
    RefreshUI();
    PlayClip(openClip, 0.92f);
    if (popupRoot)
        popupRoot->SetActive(true);
    sequence.Kill();
    sequence = Sequence(Ref<const Referable>(this));
    if (popupCanvasGroup) {
        popupCanvasGroup->alpha = 0;
        popupCanvasGroup->interactable = true;
        popupCanvasGroup->catchesPointers = true;
        sequence.Join(TweenTo(AlphaOf(popupCanvasGroup), 1, 0.75f * openDuration).Eased(Ease::OutQuad));
    }
    // The start pose is offset from the recorded resting pose, not from where the panel is now.
    // Reopening halfway through a close therefore still ends exactly at rest, with no drift. The
    // fade takes three quarters of the time: with an `openDuration` of 0.4 it ends at 0.3, before
    // the panel settles.
    if (popupPanel) {
        const Ref<SceneObject> panel(popupPanel->Object());
        popupPanel->anchoredPosition = restingPosition + Vec2(-52, 18);
        panel->SetLocalScale(restingScale * 0.86f);
        panel->SetLocalRotation(restingRotation * AngleAxis(-2.5f, kForward));
        sequence.Join(TweenTo(AnchoredPositionOf(popupPanel), restingPosition, openDuration)
                          .Eased(Ease::OutBack, 1.45f));
        sequence.Join(TweenTo(ScaleOf(panel), restingScale, openDuration).Eased(Ease::OutBack, 1.35f));
        sequence.Join(
            TweenTo(LocalRotationOf(panel), restingRotation, 0.9f * openDuration).Eased(Ease::OutCubic));
    }
    for (std::size_t index = 0; index < dailySlots.size(); ++index) {
        const CompanyGameplayContractSlotUI& row = dailySlots[index];
        if (!row.rectTransform || !row.root->IsActive())
            continue;
        KillTweens(row.root);
        row.rectTransform->anchoredPosition = row.originalAnchoredPosition + Vec2(-36, 0);
        row.root->SetLocalScale(row.originalScale * 0.94f);
        // Rows start one after another by index: with a delay of 0.05, row 2 starts at 0.1
        // seconds. A hidden row is skipped but still uses up its place.
        const float at = static_cast<float>(index) * rowStaggerDelay;
        sequence.Insert(at,
                        TweenTo(AnchoredPositionOf(row.rectTransform), row.originalAnchoredPosition, 0.25f)
                            .Eased(Ease::OutBack, 1.2f));
        sequence.Insert(at, TweenTo(ScaleOf(row.root), row.originalScale, 0.25f).Eased(Ease::OutBack, 1.15f));
    }
    sequence.Unscaled(useUnscaledTime);
}

void CompanyContractsGameplayPanelUI::ClosePopup() {
    // `isOpen` is already false while the closing animation plays, so a second close in that time
    // lands here and hides the pop-up at once.
    if (!isOpen) {
        HideImmediate();
        return;
    }
    isOpen = false;
    PlayClip(closeClip, 0.7f);
    sequence.Kill();
    sequence = Sequence(Ref<const Referable>(this));
    if (popupPanel) {
        const Ref<SceneObject> panel(popupPanel->Object());
        sequence.Join(TweenTo(ScaleOf(panel), restingScale * 0.92f, closeDuration).Eased(Ease::InBack));
        sequence.Join(TweenTo(AnchoredPositionOf(popupPanel), restingPosition + Vec2(56, -12), closeDuration)
                          .Eased(Ease::InCubic));
    }
    if (popupCanvasGroup)
        sequence.Join(TweenTo(AlphaOf(popupCanvasGroup), 0, closeDuration).Eased(Ease::InQuad));
    // The root must stay active until the tweens have finished, so hiding waits for completion.
    // `HideImmediate` then also returns the panel from its shrunken, shifted end pose to rest.
    sequence.OnComplete([this] {
        HideImmediate();
        RefreshUI();
    });
    sequence.Unscaled(useUnscaledTime);
}

void CompanyContractsGameplayPanelUI::TogglePopup() {
    if (isOpen)
        ClosePopup();
    else
        OpenPopup();
}

// Also serves as the initial state from `OnCreate`. Zero alpha alone would leave the group
// catching pointers, so both input flags are cleared with it.
void CompanyContractsGameplayPanelUI::HideImmediate() {
    isOpen = false;
    if (popupCanvasGroup) {
        popupCanvasGroup->alpha = 0;
        popupCanvasGroup->interactable = false;
        popupCanvasGroup->catchesPointers = false;
    }
    if (popupPanel) {
        popupPanel->anchoredPosition = restingPosition;
        popupPanel->Object().SetLocalScale(restingScale);
        popupPanel->Object().SetLocalRotation(restingRotation);
    }
    for (const CompanyGameplayContractSlotUI& row : dailySlots)
        row.ResetTransform();
    if (popupRoot)
        popupRoot->SetActive(false);
}

void CompanyContractsGameplayPanelUI::PlayClip(const AudioClipPtr& clip, float volume) const {
    if (clip && audioSource)
        audioSource->PlayOneShot(clip, volume);
}

// The clip plays regardless of `useDopamineManager`. The random sound and the confetti also need a
// live `DopamineManager`, and the confetti needs its effect to be set.
void CompanyContractsGameplayPanelUI::PlayCompletionFeedback() const {
    PlayClip(contractCompletedClip, 1);
    DopamineManager* feedback = useDopamineManager ? DopamineManager::instance() : nullptr;
    if (!feedback)
        return;
    feedback->PlayRandomRewardSound();
    if (feedback->confettiEffect)
        feedback->ConfettiBurst();
}

} // namespace drennholt
