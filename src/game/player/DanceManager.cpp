/*
 * Pops the dance panel open and shut by tweening its scale, and passes the chosen dance to the
 * local character. Opening and closing share one tween, so either can interrupt the other.
 */
#include "game/player/DanceManager.h"

#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"

namespace drennholt {

namespace {

constexpr float kPopSeconds = 0.5f;

} // namespace

void DanceManager::OpenDancePanel() {
    if (!dancePanel)
        return;
    isOpen = true;
    // A closing tween still under way would go on shrinking the panel and then switch it off.
    pop.Kill();
    dancePanel->SetActive(true);
    dancePanel->SetLocalScale({});
    pop = TweenTo(ScaleOf(dancePanel), openScale, kPopSeconds).Eased(Ease::OutBack);
}

void DanceManager::CloseDancePanel() {
    if (!dancePanel)
        return;
    isOpen = false;
    pop.Kill();
    pop = TweenTo(ScaleOf(dancePanel), {}, kPopSeconds).Eased(Ease::InBack).OnComplete([panel = dancePanel] {
        panel->SetActive(false);
    });
}

void DanceManager::PlayerDance(int dance) const {
    if (FirstPersonController* player = LocalCharacter())
        player->DancePlayer(dance);
}

void DanceManager::OnCreate() {
    if (!dancePanel)
        return;
    // Read before any opening, which sets the scale to zero.
    openScale = dancePanel->LocalScale();
    dancePanel->SetActive(false);
}

} // namespace drennholt
