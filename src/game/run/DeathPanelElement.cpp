/*
 * Plays what the HUD shows when the local player blinks or dies. Player and round events lead to
 * ResetBlink and DeathAnimation, while StartEndGameDeath is a direct call. A blink shuts the lids
 * here and then hands over to NotificationManager, whose OpenEyes starts the opening. The timed
 * texts run as routines that show an object, wait and hide it again.
 */
#include "game/run/DeathPanelElement.h"

#include "engine/scene/Tween.h"
#include "game/player/PlayerEvents.h"
#include "game/run/NotificationManager.h"
#include "game/run/RoundEvents.h"

namespace drennholt {

namespace {

constexpr double kTerminatedSeconds = 4;
constexpr double kBeforeMessagesSeconds = 2;
constexpr double kMessageSeconds = 5;

void Show(const Ref<SceneObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

Tween LidTo(const Ref<SceneObject>& lid, float height, float seconds) {
    return TweenTo(ScaleOf(lid), Vec3(1, height, 1), seconds);
}

} // namespace

// A lid is shut at height 1 and open at height 0. Asking for the state already held does nothing,
// so a flutter under way is not restarted.
void Eyelids::SetOpen(bool shouldOpen) {
    if (open == shouldOpen)
        return;
    open = shouldOpen;
    for (const Ref<SceneObject>& lid : {upper, lower}) {
        if (!lid)
            continue;
        KillTweens(lid);
        // Both directions begin with shut lids: closing ends here, and opening takes 0.15 + 0.35 +
        // 0.2 + 0.5 = 1.2 seconds from here.
        lid->SetLocalScale(Vec3(1));
        if (!open)
            continue;
        // Half open, heavy again, then awake.
        Sequence(lid)
            .AppendInterval(0.15f)
            .Append(LidTo(lid, 0.4f, 0.35f).Eased(Ease::OutSine))
            .Append(LidTo(lid, 0.65f, 0.2f).Eased(Ease::InOutSine))
            .Append(LidTo(lid, 0, 0.5f).Eased(Ease::InOutSine));
    }
}

void DeathPanelElement::OnCreate() {
    BecomeInstance();
    for (const Ref<SceneObject>& object :
         {terminatedText, computerMessages, message1, message2, timerMessage})
        Show(object, false);
    Service<PlayerEvents>().blinked.Connect(this, &DeathPanelElement::ResetBlink);
    Service<PlayerEvents>().dying.Connect(this, &DeathPanelElement::DeathAnimation);
    Service<RoundEvents>().blinked.Connect(this, &DeathPanelElement::ResetBlink);
}

void DeathPanelElement::ResetBlink() {
    // Shutting comes first because SetOpen(true) on lids that still count as open would return
    // without a flutter.
    if (animatorEye)
        animatorEye->SetOpen(false);
    Show(awakeObject, false);
    for (const Ref<SceneObject>& object : {upperEyelid, lowerEyelid, blinkFather})
        Show(object, true);
    if (NotificationManager* hud = NotificationManager::instance())
        hud->OpenEyes();
}

void DeathPanelElement::DeathAnimation() {
    // A second death restarts the four seconds; the earlier routine, if left running, would hide
    // the text too soon.
    terminated.Stop();
    terminated = StartRoutine(ShowTerminated());
}

Routine DeathPanelElement::ShowTerminated() {
    Show(terminatedText, true);
    co_await Seconds(kTerminatedSeconds);
    Show(terminatedText, false);
}

void DeathPanelElement::StartEndGameDeath() {
    StartRoutine(EndGameMessages());
}

Routine DeathPanelElement::EndGameMessages() {
    // Stays true for 2 + 5 + 5 = 12 seconds, the wait before the first message included.
    inDeathAnimation = true;
    co_await Seconds(kBeforeMessagesSeconds);
    Show(computerMessages, true);
    Show(message1, true);
    co_await Seconds(kMessageSeconds);
    Show(message1, false);
    Show(message2, true);
    co_await Seconds(kMessageSeconds);
    for (const Ref<SceneObject>& object : {computerMessages, message1, message2})
        Show(object, false);
    inDeathAnimation = false;
}

} // namespace drennholt
