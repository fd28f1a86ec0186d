/*
 * Runs a swing that the owner's input starts. One RPC brings the animation and the sound to every
 * peer, while a routine on the owner samples the hit volume for damage. The other peers only
 * switch that volume on and off for the same length of time.
 */
#include "game/player/hands/BatAttack.h"

#include "engine/scene/Device.h"
#include "game/player/hands/HeldItems.h"
#include "game/player/hands/WeaponDamageHitbox.h"

namespace drennholt {

namespace {

constexpr float kShortestSampleInterval = 0.01f;

} // namespace

void BatAttack::PlayerAttack() {
    if (inAttackCooldown || !HasInputAuthority())
        return;
    PlayerAttackRPC();
    // Two windows would share one hitbox and its record of who was hit, so a new swing ends the
    // older one.
    damageWindow.Stop();
    if (colliderHit)
        damageWindow = StartRoutine(DealDamage());
    StartRoutine(CoolDown());
}

void BatAttack::OnAttack() {
    anim->SetTrigger("HitBat");
    itemAudioSource->PlayOneShot(swingBat);
    if (colliderHit && !HasStateAuthority())
        StartRoutine(ShowHitVolume());
    swung();
}

Routine BatAttack::CoolDown() {
    inAttackCooldown = true;
    co_await Seconds(attackDelay);
    inAttackCooldown = false;
}

Routine BatAttack::DealDamage() {
    const Ref<WeaponDamageHitbox> hitbox = colliderHit->GetOrAdd<WeaponDamageHitbox>();
    const bool withBat = Object().Get<HeldItems>()->CurrentHoldItem() == kBaseballBatCode;
    const float damage = withBat ? baseballBatEnemyDamage : hitbox->damage;

    const bool wasActive = colliderHit->IsActiveSelf();
    hitbox->BeginSwing();
    colliderHit->SetActive(true);

    float untilSample = 0;
    for (float elapsed = 0; elapsed < weaponEnemyDamageWindow;) {
        if (untilSample <= 0) {
            hitbox->SampleSwing(&Object(), damage);
            // The countdown restarts in full, without carrying over what it overshot: with frames
            // of 0.016 seconds, an interval of 0.04 samples on every third frame.
            untilSample = std::max(weaponEnemyDamageSampleInterval, kShortestSampleInterval);
        }
        elapsed += Time().Delta();
        untilSample -= Time().Delta();
        co_await NextFrame();
    }
    // Catches a target that came into reach after the last timed sample. Those already hit in this
    // swing are not hurt again.
    hitbox->SampleSwing(&Object(), damage);
    colliderHit->SetActive(wasActive);
}

Routine BatAttack::ShowHitVolume() {
    colliderHit->SetActive(true);
    co_await Seconds(weaponEnemyDamageWindow);
    colliderHit->SetActive(false);
}

} // namespace drennholt
