/*
 * Shows a line of text on a panel that bounces in from nothing, waits and shrinks away.
 * `PopUpMenu` starts the cycle and a timer whose callback is `HideNotification`, which switches
 * the panel off once it has shrunk.
 */
#include "game/widgets/MenuNotificationSystem.h"

#include "platform/localisation/Localisation.h"

namespace drennholt {

void MenuNotificationSystem::OnCreate() {
    // A second one destroys its own object and returns before `BecomeInstance`, so the first keeps
    // its place.
    if (instance() && instance() != this) {
        Object().Destroy();
        return;
    }
    BecomeInstance();
}

void MenuNotificationSystem::OnDestroy() {
    scaleAnimation.Kill();
    hideTimer.Kill();
}

std::string MenuNotificationSystem::Translate(std::string_view term) {
    return drennholt::Translate(term);
}

void MenuNotificationSystem::PopUpMenu(std::string_view message) {
    if (!notificationPanel || !notificationText) {
        LogWarning("MenuNotificationSystem is missing UI references. Message skipped: {}", message);
        return;
    }
    notificationText->SetText(std::string(message));
    notificationPanel->SetActive(true);

    // An earlier message's timer would hide this one too soon: 3 s after the last message, it
    // would leave this one only 1 s.
    scaleAnimation.Kill();
    hideTimer.Kill();
    KillTweens(notificationPanel);
    notificationPanel->SetLocalScale(Vec3(0));
    scaleAnimation = TweenTo(ScaleOf(notificationPanel), Vec3(1), kPopSeconds).Eased(Ease::OutBounce);
    // The timer belongs to this component, so that a tween of the panel cannot cut it short.
    hideTimer = Sequence(Ref<const Referable>(this))
                    .AppendInterval(kShownSeconds)
                    .AppendCallback([this] { HideNotification(); })
                    .Unscaled();
}

void MenuNotificationSystem::HideNotification() {
    if (!notificationPanel)
        return;
    scaleAnimation.Kill();
    KillTweens(notificationPanel);
    scaleAnimation = TweenTo(ScaleOf(notificationPanel), Vec3(0), kPopSeconds)
                         .Eased(Ease::InBack)
                         .OnComplete([panel = notificationPanel] {
                             // The callback holds the panel, not this component, and tests it
                             // because it may be gone after the half second.
                             if (panel)
                                 panel->SetActive(false);
                         });
}

void MenuNotificationSystem::PlayCashSound() const {
    if (cashSound)
        cashSound->Play();
}

} // namespace drennholt
