#pragma once

#include "game/player/HealthDisplay.h"
#include "net/session/NetworkBehaviour.h"
#include "net/session/Networked.h"
#include "net/session/Rpc.h"

namespace drennholt {

class FirstPersonController;

/// A character's health and death. Its owner decides; other peers ask through `DealDamageRpc`.
class StatusManager : public NetworkBehaviour {
public:
    static constexpr float kBaseMaxHealth = 100;
    static constexpr float kBaseMaxStamina = 100;
    static constexpr float kDyingSeconds = 4;

    /// Does nothing but on the owner.
    void ApplyDamage(float damage);
    /// False if this peer has let an explosion hit this character within the last `graceSeconds`.
    bool TryTagExplosionHit(float graceSeconds);

    // On the owner only. Neither brings the dead back: `PlayerMatchStatus` says who lives.
    void FullRestore();
    void ResetHealth();

    void BoostHealth(float multiplier) { MaxHealth = kBaseMaxHealth * multiplier; }
    void BoostStamina(float multiplier) { MaxStamina = kBaseMaxStamina * multiplier; }

    /// The end of a game: the player chokes, with no harm to their health, until `smokeDeathEnded`.
    void StartSmokeDeath() { StartRoutine(Choke()); }
    void Cough() const;
    void StartRandomCoughs() { StartRoutine(CoughAtRandom()); }

    Networked<float> Health{this, "Health", kBaseMaxHealth, &StatusManager::OnHealthChanged};
    /// The maximum, as of the last restore. What sprinting spends is the character's own.
    Networked<float> Stamina{this, "Stamina", kBaseMaxStamina};

    /// Refused unless the damage is above 0 and the player is alive.
    Rpc<float> DealDamageRpc{this, From::Anyone, To::StateAuthority, &StatusManager::OnDealDamage};
    Rpc<> RPC_PlayLocalDamageFx{this, From::StateAuthority, To::StateAuthority,
                                &StatusManager::OnPlayLocalDamageFx};
    Rpc<> DamageSoundRPC{this, From::StateAuthority, To::All, &StatusManager::OnDamageSound};

    float MaxHealth = kBaseMaxHealth;
    float MaxStamina = kBaseMaxStamina;

    HealthDisplay display;
    Ref<AudioSource> damagedAudio;
    std::vector<AudioClipPtr> hurtClips;
    AudioClipPtr deathClip;
    Ref<AudioSource> cough;
    std::vector<AudioClipPtr> coughs;
    /// H hurts and K heals.
    bool debugMode = false;

private:
    void OnCreate() override;
    void OnSpawned() override;
    void OnFrame() override;

    void OnHealthChanged();
    void OnDealDamage(float damage);
    void OnPlayLocalDamageFx();
    void OnDamageSound();

    void Flinch();
    void Kill();
    Routine Die();
    Routine Choke();
    Routine CoughAtRandom();

    Ref<FirstPersonController> character;
    RoutineHandle dyingPhase;
    double lastExplosionHitTime = -kInfinity;
};

} // namespace drennholt
