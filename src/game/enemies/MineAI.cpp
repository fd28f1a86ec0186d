/*
 * Turns a step on and off a trigger into one explosion. Trigger callbacks send requests, the
 * request handlers write IsArmed and HasExploded, and the change callbacks of these two flags do
 * the visible work. A blast beside it enters at HasExploded directly, so a mine can go off without
 * having been armed. The explosion hurts, pushes and sets off neighbours before it despawns, as
 * these steps read the mine's own position.
 */
#include "game/enemies/MineAI.h"

#include "engine/core/Log.h"
#include "engine/physics/Queries.h"
#include "engine/physics/RigidBody.h"
#include "game/player/FirstPersonController.h"
#include "game/player/StatusManager.h"
#include "game/run/RoundEvents.h"
#include "net/session/NetworkRunner.h"

#include <algorithm>

namespace drennholt {

// Both limits are inclusive: with the default values 5 gives 500, 5.5 and 6 give 50, and 6.1 gives
// 0.
float MineAI::DamageAt(float distance) const {
    if (distance <= killRange)
        return lethalDamage;
    return distance <= damageRange ? nonLethalDamage : 0;
}

void MineAI::OnCreate() {
    Service<RoundEvents>().levelCleared.Connect(this, &MineAI::DespawnWithLevel);
}

void MineAI::DespawnWithLevel() {
    if (!Decides())
        return;
    LogDebug("Despawning MineAI: {}", Object().name);
    NetObject()->Despawn();
}

void MineAI::OnFrame() {
    if (pressDebounce > 0)
        pressDebounce -= Time().Delta();
}

// An exit asks with `alive` false, so a player who died on the mine is still taken out of the set;
// otherwise the set would not empty and no detonation would be requested.
bool MineAI::Counts(const Collider& collider, bool alive) const {
    const auto* player = collider.Object().GetInParents<FirstPersonController>();
    if (!player || !player->NetObject() || !player->NetObject()->IsValid() || !player->HasInputAuthority())
        return false;
    return !alive || IsAliveTarget(player->Object());
}

void MineAI::OnTriggerEnter(Collider& other) {
    if (!IsSpawned() || HasExploded || !Counts(other, true))
        return;
    // Read before the insert, so a player with two colliders sends one request, for the first of
    // them.
    const bool first = localPlayerColliders.empty();
    localPlayerColliders.insert(&other);
    if (first && !IsArmed && pressDebounce <= 0) {
        pressDebounce = kPressDebounce;
        RPC_RequestArmMine();
    }
}

void MineAI::OnTriggerExit(Collider& other) {
    if (!IsSpawned() || HasExploded || !Counts(other, false))
        return;
    // Whoever else still stands on it, the one who stepped on it has stepped off.
    if (localPlayerColliders.erase(&other) && localPlayerColliders.empty())
        RPC_RequestDetonationSequence();
}

void MineAI::ArmMine() {
    if (!IsArmed && !HasExploded)
        IsArmed = true;
}

void MineAI::StartCountdown() {
    // A second step-off while the countdown runs does not restart it: requests at 0 s and 0.2 s
    // still give a blast at 0.3 s.
    if (IsArmed && !HasExploded && !countdown.IsRunning())
        countdown = StartRoutine(Countdown());
}

Routine MineAI::Countdown() {
    co_await Seconds(detonationDelay);
    // Asked again after the wait, in which authority may have moved or a neighbour may have set
    // the mine off.
    if (Decides() && !HasExploded)
        HasExploded = true;
}

void MineAI::ExplodeFromChain() {
    if (!HasExploded)
        HasExploded = true;
}

void MineAI::OnIsArmedChanged() {
    if (IsArmed && audioSource && minePress)
        audioSource->PlayOneShot(minePress);
}

void MineAI::OnHasExplodedChanged() {
    if (!HasExploded || !Object().IsActive())
        return;
    if (audioSource && mineDetonate)
        audioSource->PlayOneShot(mineDetonate);
    if (!Decides())
        return;
    if (explosionPrefab)
        Runner()->Spawn(*explosionPrefab, Object().Position());
    HurtAndPush();
    SetOffNeighbours();
    NetObject()->Despawn();
}

void MineAI::HurtAndPush() const {
    const Vec3 center = Object().Position();
    std::vector<Collider*> hits = OverlapSphere(center, damageRange, QueryFilter::Solids());
    // What is cut is whatever the query returned last, not what lies farthest away.
    if (hits.size() > kMaxBlastColliders)
        hits.resize(kMaxBlastColliders);

    // The nearest of each player's colliders stands for them.
    std::vector<std::pair<Ref<StatusManager>, float>> victims;
    for (Collider* collider : hits) {
        if (StatusManager* status = collider->Object().GetInParents<StatusManager>()) {
            // Measured to the object that holds the status, not to the collider hit, so a player
            // whose edge touches the sphere can lie beyond damageRange and take 0.
            const float distance = Distance(status->Object().Position(), center);
            const auto noted =
                std::ranges::find(victims, status, [](const auto& victim) { return victim.first.Get(); });
            if (noted == victims.end())
                victims.emplace_back(*status, distance);
            else
                noted->second = std::min(noted->second, distance);
            continue;
        }
        // A body with several colliders near the blast is pushed once for each.
        RigidBody* body = collider->Body();
        if (body && !body->IsKinematic() && Distance(collider->Object().Position(), center) <= killRange)
            body->AddExplosionImpulse(physicsForce, center, damageRange, 1);
    }
    for (const auto& [status, distance] : victims) {
        if (!status || !status->TryTagExplosionHit(kExplosionGrace))
            continue;
        if (const float damage = DamageAt(distance); damage > 0)
            status->DealDamageRpc(damage);
    }
}

void MineAI::SetOffNeighbours() const {
    for (Collider* collider : OverlapSphere(Object().Position(), killRange)) {
        if (&collider->Object() == &Object())
            continue;
        MineAI* neighbour = collider->Object().GetInParents<MineAI>();
        // An exploding mine already has HasExploded set, so two neighbours do not set each other
        // off in turn. One with several colliders may be asked twice, which ExplodeFromChain
        // ignores.
        if (neighbour && neighbour != this && neighbour->IsSpawned() && !neighbour->HasExploded)
            neighbour->RPC_TriggerExplosionFromChainReaction();
    }
}

} // namespace drennholt
