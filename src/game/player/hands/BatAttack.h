#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "net/session/NetworkBehaviour.h"
#include "net/session/Rpc.h"

namespace drennholt {

/// A character's swing. Every peer sees and hears it; the owner decides what it hits. Times are seconds.
class BatAttack : public NetworkBehaviour {
public:
    /// On the owner. Does nothing within `attackDelay` of the last swing.
    void PlayerAttack();

    /// On every peer.
    Signal<> swung;

    float attackDelay = 1.2f;
    float baseballBatEnemyDamage = 1;
    float weaponEnemyDamageWindow = 0.4f;
    float weaponEnemyDamageSampleInterval = 0.04f;

    /// Its colliders are the swing's reach, and it is active during one. With none, a swing hurts nothing.
    Ref<SceneObject> colliderHit;
    Ref<Animator> anim;
    Ref<AudioSource> itemAudioSource;
    AudioClipPtr swingBat;

private:
    void OnAttack();
    Routine CoolDown();
    Routine DealDamage();
    Routine ShowHitVolume();

    Rpc<> PlayerAttackRPC{this, From::StateAuthority, To::All, &BatAttack::OnAttack};

    bool inAttackCooldown = false;
    RoutineHandle damageWindow;
};

} // namespace drennholt
