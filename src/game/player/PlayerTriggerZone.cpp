/*
 * Applies a zone's configured effects to the local player on entry and takes back the lasting ones
 * on exit. Entry sets the place flags and deals any damage once. Exit clears only the place flags;
 * damage and the noted cause of death remain.
 */
#include "game/player/PlayerTriggerZone.h"

#include "engine/scene/Device.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerEvents.h"

namespace drennholt {

namespace {

constexpr float kFatalDamage = 500;

} // namespace

void PlayerTriggerZone::OnTriggerEnter(Collider& other) {
    FirstPersonController* player = FirstPersonController::LocalOf(other);
    if (!player)
        return;
    // The flag is set first, so that a listener to the event already reads the new place.
    if (labCollider) {
        player->playerInLab = true;
        Service<PlayerEvents>().enteredLab();
    }
    if (inBetween) {
        player->playerInBetween = true;
        Service<PlayerEvents>().enteredInBetween();
    }
    if (salesArea)
        player->playerInSalesArea = true;
    // Both kinds of damage can apply in one entry: 500, then damageValue.
    if (instaKill)
        player->statusManager->ApplyDamage(kFatalDamage);
    if (damage)
        player->statusManager->ApplyDamage(static_cast<float>(damageValue));
    if (setDetail)
        player->matchStatus->SetDetail(detailToAdd);
}

void PlayerTriggerZone::OnTriggerExit(Collider& other) {
    FirstPersonController* player = FirstPersonController::LocalOf(other);
    if (!player)
        return;
    // Leaving the lab raises no event, unlike leaving the in-between zone.
    if (labCollider)
        player->playerInLab = false;
    if (inBetween) {
        player->playerInBetween = false;
        Service<PlayerEvents>().leftInBetween();
    }
    if (salesArea)
        player->playerInSalesArea = false;
}

} // namespace drennholt
