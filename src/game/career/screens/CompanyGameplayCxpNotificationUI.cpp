/*
 * Turns rises of the company XP total into a queue of toasts. OnEnable binds to the manager, at
 * once or through a waiting routine, and Bind takes the current total as the baseline. Each
 * progress event is compared with `lastTotalCxp`, and a gain goes through QueueNotification to
 * ShowNext, whose completion calls ShowNext again until the queue is empty. The debug grants share
 * that baseline, which keeps an award already shown by its event from being shown twice.
 */
#include "game/career/screens/CompanyGameplayCxpNotificationUI.h"

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/WidgetProperties.h"
#include "game/career/screens/WidgetNames.h"

#include <fmt/format.h>

namespace drennholt {

// Fills in only what was not assigned. A canvas group and an audio source are added when the
// object has none, while `notificationRoot` and `xpText` may stay null and are checked at each
// use.
void CompanyGameplayCxpNotificationUI::OnCreate() {
    if (!notificationRoot)
        if (AnchoredRect* own = Object().Get<AnchoredRect>())
            notificationRoot = *own;
    if (!canvasGroup) {
        CanvasGroup* own = Object().Get<CanvasGroup>();
        canvasGroup = own ? *own : Object().Add<CanvasGroup>();
    }
    if (!audioSource) {
        AudioSource* own = Object().Get<AudioSource>();
        audioSource = own ? *own : Object().Add<AudioSource>(SoundSettings{.positional = false});
    }
    if (!xpText)
        if (SceneObject* found = FindNamedBelow(Object(), "Xp_Text"))
            if (Label* label = found->Get<Label>())
                xpText = *label;
    // Has to be read before HideImmediate, which writes both values back to the root; otherwise
    // the defaults, x 0 and scale 1, would replace the real layout.
    if (notificationRoot) {
        shownX = notificationRoot->anchoredPosition.x;
        restingScale = notificationRoot->Object().LocalScale();
    }
    HideImmediate();
}

void CompanyGameplayCxpNotificationUI::OnEnable() {
    if (CompanyLevelManager* live = CompanyLevelManager::instance())
        Bind(*live);
    else
        bindRoutine = StartRoutine(BindWhenReady());
}

void CompanyGameplayCxpNotificationUI::OnDisable() {
    bindRoutine.Stop();
    if (manager)
        manager->ProgressChanged.Disconnect(this);
    // Clearing the manager makes the next Bind run in full and take a new baseline, so XP gained
    // while disabled brings no toast.
    manager = nullptr;
    sequence.Kill();
    if (notificationRoot)
        KillTweens(Ref<SceneObject>(notificationRoot->Object()));
    // Waiting amounts are dropped, and `isShowing` is reset because the timeline that would have
    // cleared it is gone; left true, it would keep QueueNotification from starting a toast.
    queue.clear();
    isShowing = false;
    HideImmediate();
}

void CompanyGameplayCxpNotificationUI::OnFrame() {
    if (debugMode && Controls().WasPressed(debugKey))
        DebugQueueRandomCxp();
}

Routine CompanyGameplayCxpNotificationUI::BindWhenReady() {
    // As long as it takes: the toast has nothing else to do.
    while (!CompanyLevelManager::instance())
        co_await NextFrame();
    Bind(*CompanyLevelManager::instance());
}

// Binding the same manager again changes nothing, so the baseline stays and the event isn't
// connected twice.
void CompanyGameplayCxpNotificationUI::Bind(CompanyLevelManager& next) {
    if (manager.Get() == &next)
        return;
    if (manager)
        manager->ProgressChanged.Disconnect(this);
    manager = next;
    // Taken before connecting, so the first event already has a total to compare with: bound at
    // 500, an event with 530 queues 30.
    lastTotalCxp = next.TotalCxp();
    hasBaseline = true;
    next.ProgressChanged.Connect(this, &CompanyGameplayCxpNotificationUI::OnProgressChanged);
    if (debugMode && debugLogStatus)
        LogInfo(
            "CompanyGameplayCxpNotificationUI: Bound to CompanyLevelManager ({}). Total CXP baseline: {}.",
            next.CareerTrack() ? "career track linked" : "missing career track", lastTotalCxp);
}

// The baseline moves on falls too. From 500 to 450 the gain is -50, which QueueNotification drops;
// a later 470 then shows +20. Without a baseline the event only sets one.
void CompanyGameplayCxpNotificationUI::OnProgressChanged(const CompanyLevelSnapshot& snapshot) {
    const int gained = snapshot.totalCxp - lastTotalCxp;
    const bool hadBaseline = std::exchange(hasBaseline, true);
    lastTotalCxp = snapshot.totalCxp;
    if (hadBaseline)
        QueueNotification(gained);
}

void CompanyGameplayCxpNotificationUI::QueueNotification(int amount) {
    if (amount <= 0)
        return;
    queue.push_back(amount);
    // A toast on screen picks up the new amount when it completes.
    if (!isShowing)
        ShowNext();
}

// Takes one amount from the front and shows it. With an empty queue or no root it ends the run and
// clears `isShowing`, so the next amount can start a new one.
void CompanyGameplayCxpNotificationUI::ShowNext() {
    if (queue.empty() || !notificationRoot) {
        isShowing = false;
        HideImmediate();
        return;
    }
    isShowing = true;
    const int amount = queue.front();
    queue.pop_front();
    if (xpText)
        xpText->SetText(fmt::format("+{}", amount));
    if (popupClip && audioSource)
        audioSource->PlayOneShot(popupClip, popupVolume);
    const Ref<SceneObject> toast(notificationRoot->Object());
    // Stops tweens still acting on the toast, as they would fight the start pose set below.
    KillTweens(toast);
    toast->SetActive(true);
    notificationRoot->anchoredPosition = {shownX, hiddenAnchoredY};
    toast->SetLocalScale(restingScale * 0.9f);
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->interactable = false;
        canvasGroup->catchesPointers = false;
    }
    // Joined tweens run beside the part before them, appended ones follow it, so the order of
    // these calls is the timeline: enter, hold, leave, pause. With the default durations that is
    // 0.22 + 1.4 + 0.18 + 0.18 = 1.98 s for a toast.
    sequence = Sequence(Ref<const Referable>(this));
    if (canvasGroup)
        sequence.Join(TweenTo(AlphaOf(canvasGroup), 1, 0.75f * enterDuration).Eased(Ease::OutQuad));
    sequence.Join(TweenTo(AnchoredPositionOf(notificationRoot), Vec2(shownX, shownAnchoredY), enterDuration)
                      .Eased(Ease::OutBack, 1.35f));
    sequence.Join(TweenTo(ScaleOf(toast), restingScale, enterDuration).Eased(Ease::OutBack, 1.2f));
    sequence.AppendInterval(std::max(0.0f, visibleDuration));
    sequence.Append(TweenTo(AnchoredPositionOf(notificationRoot), Vec2(shownX, hiddenAnchoredY), exitDuration)
                        .Eased(Ease::InBack));
    if (canvasGroup)
        sequence.Join(TweenTo(AlphaOf(canvasGroup), 0, exitDuration).Eased(Ease::InQuad));
    sequence.Join(TweenTo(ScaleOf(toast), restingScale * 0.94f, exitDuration).Eased(Ease::InBack));
    // The pause belongs to the timeline, so the completion, and with it the next toast, comes
    // after the gap.
    sequence.AppendInterval(std::max(0.0f, delayBetweenNotifications));
    sequence.OnComplete([this] {
        // The finished handle is cleared before ShowNext, which may store a new timeline in the
        // same member.
        sequence = {};
        isShowing = false;
        ShowNext();
    });
    sequence.Unscaled(useUnscaledTime);
}

void CompanyGameplayCxpNotificationUI::HideImmediate() {
    if (notificationRoot) {
        notificationRoot->anchoredPosition = {shownX, hiddenAnchoredY};
        notificationRoot->Object().SetLocalScale(restingScale);
    }
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->interactable = false;
        canvasGroup->catchesPointers = false;
    }
}

void CompanyGameplayCxpNotificationUI::TestNotification() {
    // The upper bound is exclusive, so 71 makes 70 the largest amount.
    QueueNotification(Rng().Range(10, 71));
}

void CompanyGameplayCxpNotificationUI::DebugQueueRandomNotificationFromButton() {
    if (debugMode)
        DebugQueueRandomCxp();
}

void CompanyGameplayCxpNotificationUI::DebugQueueNotificationFromButton(int amount) {
    if (debugMode)
        QueueNotification(amount);
}

void CompanyGameplayCxpNotificationUI::DebugQueueRandomCxp() {
    // The limits may be given in either order: 70 and 10 still draw from 10 to 70, the + 1 making
    // the larger one reachable.
    const int amount =
        Rng().Range(std::min(debugMinCxp, debugMaxCxp), std::max(debugMinCxp, debugMaxCxp) + 1);
    if (!debugGrantRealCompanyXp) {
        QueueNotification(amount);
        return;
    }
    CompanyLevelManager* target = manager ? manager.Get() : CompanyLevelManager::instance();
    if (!target) {
        if (debugLogStatus)
            LogWarning(
                "CompanyGameplayCxpNotificationUI: No CompanyLevelManager found. Showing visual-only +{} "
                "popup.",
                amount);
        QueueNotification(amount);
        return;
    }
    // Noted before the award, whose event can reach OnProgressChanged while the call is still
    // running.
    const bool bound = target == manager.Get();
    const CompanyXpGrantResult result =
        target->AwardCompanyXP(amount, CompanyXpSource::Debug, "Gameplay CXP Notification Debug");
    if (!result.accepted) {
        if (debugLogStatus)
            LogWarning(
                "CompanyGameplayCxpNotificationUI: CompanyLevelManager rejected debug CXP grant. Showing "
                "visual-only +{} popup. At max level: {}.",
                amount, result.reachedMaxLevel ? "True" : "False");
        QueueNotification(amount);
        return;
    }
    // The award's own event has shown it when the manager is the bound one.
    if (!bound || lastTotalCxp < result.totalCxpAfter) {
        lastTotalCxp = result.totalCxpAfter;
        hasBaseline = true;
        QueueNotification(std::max(1, result.appliedCxp));
    }
    if (debugLogStatus)
        LogInfo("CompanyGameplayCxpNotificationUI: Debug granted {} CXP. Total {} -> {}.", result.appliedCxp,
                result.totalCxpBefore, result.totalCxpAfter);
}

// Tries a real award whatever `debugGrantRealCompanyXp` says; with no manager, or when the award
// is refused, it only shows the amount.
void CompanyGameplayCxpNotificationUI::DebugGrantCompanyXpFromButton(int amount) {
    if (!debugMode)
        return;
    CompanyLevelManager* target = manager ? manager.Get() : CompanyLevelManager::instance();
    if (!target) {
        QueueNotification(amount);
        return;
    }
    const CompanyXpGrantResult result =
        target->AwardCompanyXP(amount, CompanyXpSource::Debug, "Gameplay CXP Notification Button Debug");
    if (!result.accepted) {
        QueueNotification(amount);
        return;
    }
    if (lastTotalCxp < result.totalCxpAfter) {
        lastTotalCxp = result.totalCxpAfter;
        QueueNotification(std::max(1, result.appliedCxp));
    }
    if (debugLogStatus)
        LogInfo("CompanyGameplayCxpNotificationUI: Button debug granted {} CXP. Total {} -> {}.",
                result.appliedCxp, result.totalCxpBefore, result.totalCxpAfter);
}

} // namespace drennholt
