/*
 * Deals damage at the moment a collider enters the trigger; staying inside adds nothing.
 * OnTriggerEnter drops the carrier's own colliders, sends the local player's hit to the status
 * manager, and tries the rest as IDamageable. Both paths end in the same hit sound, which has one
 * cooldown for all victims.
 */
#include "game/player/PlayerDamageSystem.h"

#include "engine/scene/Device.h"
#include "game/player/FirstPersonController.h"
#include "game/player/IDamageable.h"

namespace drennholt {

namespace {

constexpr float kFatalToPlayers = 1000;
/// Squared metres. Any nearer, and there is no telling which way the victim lies.
constexpr float kSamePlace = 0.001f;

} // namespace

void PlayerDamageSystem::OnTriggerEnter(Collider& other) {
    if (IsOwn(other))
        return;
    if (const FirstPersonController* player = FirstPersonController::LocalOf(other))
        HurtPlayer(*player);
    else
        HurtDamageable(other);
}

bool PlayerDamageSystem::IsOwn(const Collider& collider) const {
    if (const auto* carrier = Object().GetInParents<NetworkObject>())
        return collider.Object().GetInParents<NetworkObject>() == carrier;
    // With no network object above the trigger, everything under the same root counts as its own.
    return collider.Object().IsWithin(Object().Root());
}

void PlayerDamageSystem::HurtPlayer(const FirstPersonController& player) {
    if (instaKill)
        player.statusManager->ApplyDamage(kFatalToPlayers);
    player.statusManager->ApplyDamage(static_cast<float>(damageValue));
    if (setDetail)
        player.matchStatus->SetDetail(detailToAdd);
    PlayHitSound();
}

void PlayerDamageSystem::HurtDamageable(const Collider& collider) {
    auto* victim = collider.Object().GetInParents<NetworkObject>();
    // A victim is hurt only by the peer that holds it, so an attack that several peers see lands
    // once.
    if (!victim || !victim->HasStateAuthority())
        return;
    auto* target = collider.Object().GetInParents<IDamageable>();
    const int damage = instaKill ? std::numeric_limits<int>::max() : damageValue;
    if (!target || target->IsDead() || !NoteHit(*victim) || damage <= 0)
        return;

    const Vec3 offset = victim->Object().Position() - Object().Position();
    target->TakeDamage(static_cast<float>(damage), &Object(), collider.ClosestPoint(Object().Position()),
                       LengthSquared(offset) > kSamePlace ? Normalized(offset) : Object().Forward());
    PlayHitSound();
}

// With a delay of 0.2, a hit at 10.0 s refuses one at 10.1 and allows one at 10.3. A refused hit
// is not recorded, so it does not prolong the wait. Colliders of one network object share an
// entry.
bool PlayerDamageSystem::NoteHit(NetworkObject& victim) {
    const double now = Time().Now();
    std::erase_if(recentHits, [&](const Hit& hit) { return now - hit.time >= damageRepeatDelay; });
    if (std::ranges::any_of(recentHits, [&](const Hit& hit) { return hit.victim == &victim; }))
        return false;
    recentHits.push_back({victim, now});
    return true;
}

void PlayerDamageSystem::PlayHitSound() {
    if (!hitAudioSource || !hitClip || Time().Now() < nextPlayTime)
        return;
    hitAudioSource->PlayOneShot(hitClip);
    nextPlayTime = Time().Now() + hitSfxCooldown;
}

} // namespace drennholt
