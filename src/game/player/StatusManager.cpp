/*
 * Turns damage into lost health, effects and death on the character's owner. Damage arrives by
 * RPC, lowers the health, plays the effects and, at zero, starts a dying routine that waits before
 * it moves the player to the safe area. The display follows the networked health through its
 * change callback. The smoke death is a separate routine that borrows the flinch and the coughs.
 */
#include "game/player/StatusManager.h"

#include "game/player/FirstPersonController.h"
#include "game/player/PlayerEvents.h"
#include "game/player/Tags.h"

namespace drennholt {

namespace {

constexpr float kDebugDamage = 30;

constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeStrength = 0.5f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90;

constexpr float kSecondsUntilCoughing = 4.2f;
constexpr float kSecondsUntilSpasms = 0.8f;
// The flinches come 5.0, 6.4, 7.4, 8.2 and 8.7 seconds after the choking starts, and the last
// pause runs until 13.9.
constexpr float kPausesAfterSpasms[] = {1.4f, 1.0f, 0.8f, 0.5f, 5.2f};
constexpr float kCoughingSeconds = 11;
constexpr float kShortestCoughPause = 0.9f;
constexpr float kLongestCoughPause = 2.9f;

} // namespace

void StatusManager::ApplyDamage(float damage) {
    if (HasStateAuthority())
        DealDamageRpc(damage);
}

// Only an accepted hit restarts the grace period. With 0.5 seconds of grace, hits at 0, 0.4 and
// 0.6 give true, false and true.
bool StatusManager::TryTagExplosionHit(float graceSeconds) {
    if (Time().Now() - lastExplosionHitTime < graceSeconds)
        return false;
    lastExplosionHitTime = Time().Now();
    return true;
}

void StatusManager::FullRestore() {
    if (HasStateAuthority())
        Stamina = MaxStamina;
    ResetHealth();
}

void StatusManager::ResetHealth() {
    if (!HasStateAuthority())
        return;
    Health = MaxHealth;
    display.Show(Health, MaxHealth);
}

void StatusManager::Cough() const {
    if (cough)
        cough->Play();
}

void StatusManager::OnCreate() {
    character = Object().Get<FirstPersonController>();
}

void StatusManager::OnSpawned() {
    if (HasStateAuthority())
        display.Bind();
}

void StatusManager::OnFrame() {
    if (!debugMode)
        return;
    if (Controls().WasPressed(Key::H))
        ApplyDamage(kDebugDamage);
    if (Controls().WasPressed(Key::K))
        FullRestore();
}

void StatusManager::OnHealthChanged() {
    display.Show(Health, MaxHealth);
    display.Flicker();
}

void StatusManager::OnDealDamage(float damage) {
    if (damage <= 0 || !character->matchStatus->IsAlive())
        return;
    const float before = Health;
    // Health stops at zero: 30 damage on 20 health leaves 0, not -10.
    Health = std::max(0.0f, before - damage);
    if (Health < before)
        Service<PlayerEvents>().damageTaken();
    RPC_PlayLocalDamageFx();
    if (Health <= 0)
        Kill();
}

void StatusManager::OnPlayLocalDamageFx() {
    Flinch();
    display.FlashScreen();
}

void StatusManager::OnDamageSound() {
    // Each peer chooses by the health it knows when the call arrives. The smoke death takes no
    // health, so its flinches use the hurt clips too.
    if (damagedAudio && !hurtClips.empty())
        damagedAudio->Play(Health > 0 ? Rng().Pick(hurtClips) : deathClip);
}

void StatusManager::Flinch() {
    DamageSoundRPC();
    character->ShakeCamera(kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness);
}

void StatusManager::Kill() {
    LogInfo("Player is killed.");
    Service<PlayerEvents>().killed();
    // An earlier routine still waiting would take this death's flag for its own and finish it too
    // soon.
    dyingPhase.Stop();
    dyingPhase = StartRoutine(Die());
}

Routine StatusManager::Die() {
    PlayerMatchStatus& status = *character->matchStatus;
    const PlayerEvents& events = Service<PlayerEvents>();
    status.inbetweenDeath = true;
    character->SetFallingModeRPC();
    character->LockPlayer();
    events.dying();

    const double end = Time().Now() + kDyingSeconds - Clock::kSlack;
    // The flag can be cleared from outside during the wait, which calls off the rest: no
    // `playerDead`, no teleport and no `died`.
    co_await Until([&] { return !status.inbetweenDeath || Time().Now() >= end; });
    // A new round has begun meanwhile.
    if (!status.inbetweenDeath)
        co_return;

    // The status is settled before the events go out, so their listeners already find the player
    // dead.
    status.inbetweenDeath = false;
    status.playerDead = true;
    if (const SceneObject* safeArea = World().FindTagged(kSafeAreaTag)) {
        LogDebug("Teleporting MYSELF");
        character->TeleportSelf(*safeArea);
    }
    events.died();
    events.bodyReturnedToLab();
}

Routine StatusManager::Choke() {
    co_await Seconds(kSecondsUntilCoughing);
    StartRandomCoughs();
    co_await Seconds(kSecondsUntilSpasms);
    for (const float pause : kPausesAfterSpasms) {
        Flinch();
        co_await Seconds(pause);
    }
    LogInfo("PlayerFullyDead");
    Service<PlayerEvents>().smokeDeathEnded();
}

Routine StatusManager::CoughAtRandom() {
    // Elapsed time is the sum of the pauses drawn, so a full run has between 4 and 13 coughs. The
    // source and the clips are checked again before each one.
    for (float elapsed = 0; elapsed < kCoughingSeconds && cough && !coughs.empty();) {
        cough->PlayOneShot(Rng().Pick(coughs));
        const float pause = Rng().Range(kShortestCoughPause, kLongestCoughPause);
        co_await Seconds(pause);
        elapsed += pause;
    }
}

} // namespace drennholt
