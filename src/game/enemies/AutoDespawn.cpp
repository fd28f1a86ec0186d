/*
 * Starts a wait at creation, cancels it on despawn, and rechecks validity and authority only once
 * the wait is over.
 */
#include "game/enemies/AutoDespawn.h"

namespace drennholt {

void AutoDespawn::OnCreate() {
    despawn = StartRoutine(DespawnLater());
}

void AutoDespawn::OnDespawned() {
    despawn.Stop();
}

Routine AutoDespawn::DespawnLater() {
    co_await Seconds(despawnTime);
    if (NetObject() && NetObject()->IsValid() && Runner() && HasStateAuthority())
        NetObject()->Despawn();
}

} // namespace drennholt
