/*
 * Pops once, for the first player to touch it, on the deciding peer: it tells its partygoer, marks
 * itself, sounds on every peer and despawns after a short wait.
 */
#include "game/enemies/PartyBalloon.h"

#include "engine/physics/Collider.h"
#include "game/enemies/PartygoerAI.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/Tags.h"
#include "game/run/RoundEvents.h"

namespace drennholt {

void PartyBalloon::OnCreate() {
    Service<RoundEvents>().levelCleared.Connect(this, &PartyBalloon::DespawnWithLevel);
}

bool PartyBalloon::Decides() const {
    return IsSpawned() && NetObject() && NetObject()->IsValid() && HasStateAuthority();
}

void PartyBalloon::OnTriggerEnter(Collider& other) {
    if (!Decides() || exploded || other.Object().Tag() != kPlayerTag)
        return;
    if (auto* status = other.Object().GetInParents<PlayerMatchStatus>(); owner && status)
        owner->OnBalloonExploded(status->Object());
    // The balloon stays for 0.4 s after the pop, and this flag keeps further touches in that time
    // from popping it again.
    exploded = true;
    RPC_ExplodeSound();
    StartRoutine(DespawnSoon());
}

void PartyBalloon::PlayExplodeSound() {
    if (explodeSound)
        explodeSound->Play();
}

Routine PartyBalloon::DespawnSoon() {
    co_await Seconds(kDespawnDelay);
    // Asked again after the wait, as the level may have been cleared or authority lost meanwhile.
    if (Decides())
        NetObject()->Despawn();
}

void PartyBalloon::DespawnWithLevel() {
    if (Decides())
        NetObject()->Despawn();
}

} // namespace drennholt
