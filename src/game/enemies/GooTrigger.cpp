/*
 * Tracks which players stand on a patch of goo and wakes the bacteria when a new one steps on.
 * Trigger events keep the list on each peer that receives them, while waking and despawning are
 * left to the state authority. The bacteria is looked up once at spawn, and the level-cleared
 * signal is connected at creation.
 */
#include "game/enemies/GooTrigger.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Device.h"
#include "game/enemies/BacteriaAI.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/Tags.h"
#include "game/run/RoundEvents.h"

#include <algorithm>

namespace drennholt {

namespace {

/// The status of the player character that `collider` is part of, or none.
PlayerMatchStatus* PlayerOf(Collider& collider) {
    if (collider.Object().Tag() != kPlayerTag)
        return nullptr;
    return collider.Object().GetInParents<PlayerMatchStatus>();
}

} // namespace

void GooTrigger::OnCreate() {
    Service<RoundEvents>().levelCleared.Connect(this, &GooTrigger::DespawnWithLevel);
}

void GooTrigger::OnSpawned() {
    ambusherAI = World().Find<BacteriaAI>();
    if (!ambusherAI)
        LogError("GooTrigger: No AmbusherAI found in the scene.");
}

bool GooTrigger::IsStandingOn(const PlayerMatchStatus& player) const {
    return std::ranges::any_of(playersOnGoo, [&](const Ref<PlayerMatchStatus>& on) { return on == &player; });
}

void GooTrigger::OnTriggerEnter(Collider& other) {
    PlayerMatchStatus* player = PlayerOf(other);
    // A player already listed is turned away here, so a second collider of the same character does
    // not wake the bacteria again.
    if (!player || !player->IsSpawned() || player->playerDead || IsStandingOn(*player))
        return;
    // References whose player is gone are dropped before the list grows.
    std::erase_if(playersOnGoo, [](const Ref<PlayerMatchStatus>& on) { return !on; });
    playersOnGoo.emplace_back(*player);
    if (!IsSpawned() || !HasStateAuthority())
        return;
    if (!ambusherAI) {
        LogError("GooTrigger: AmbusherAI reference is missing.");
        return;
    }
    ambusherAI->OnPlayerSteppedOnGoo(*player);
}

void GooTrigger::OnTriggerExit(Collider& other) {
    // Being dead is no bar here, unlike on entry: a player who died on the goo must still leave
    // the list.
    if (PlayerMatchStatus* player = PlayerOf(other))
        std::erase_if(playersOnGoo, [&](const Ref<PlayerMatchStatus>& on) { return !on || on == player; });
}

void GooTrigger::DespawnWithLevel() {
    if (IsSpawned() && NetObject() && NetObject()->IsValid() && HasStateAuthority())
        NetObject()->Despawn();
}

} // namespace drennholt
