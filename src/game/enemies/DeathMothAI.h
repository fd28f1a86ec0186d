#pragma once

#include "game/enemies/Enemy.h"
#include "game/player/IDamageable.h"
#include "net/session/TickTimer.h"

namespace drennholt {

class FirstPersonController;

/// A moth the size of a dog that rests on walls. When spawned it walks to a waypoint and clings to the most
/// upright wall around it, humming. A lit flashlight held on it long enough wakes it, and so does a hit: it
/// chases, bites at close range, and flies back to the same spot on its wall when it loses its target or has
/// come too far from it. Three hits kill it; its body stays, tagged "DeadEnemy".
///
/// A new holder picks up where the networked state leaves it: a resting moth clings again, a chase without a
/// target turns into the flight home.
class DeathMothAI : public Enemy, public IDamageable {
public:
    enum class State { SeekDark, MoveToRest, Resting, Chase, Attack, Return };
    /// Its cues, in `sounds`, heard on every peer.
    enum Sound { RestHum, ChaseWings, AggroScreech, AttackHit, ReturnBuzz, PainHit, DeathCry };

    static constexpr float kBiteSeconds = 0.35f;
    /// How far a hit with nobody behind it looks for somebody to blame.
    static constexpr float kBlameRange = 40;

    DeathMothAI() { UseDestination(CurrentDestination); }

    bool IsDead() const override { return !IsSpawned() || Dead; }
    void TakeDamage(float damage, SceneObject* attacker, Vec3 hitPoint, Vec3 hitDirection) override;
    bool IsAttached() const { return attached; }
    FirstPersonController* Target() const { return targetPlayer.Get(); }
    float LookTime() const { return lookTimer; }

    Networked<State> currentState{this, "currentState"};
    Networked<Vec3> RestAnchor{this, "RestAnchor"};
    Networked<Vec3> RestNormal{this, "RestNormal"};
    Networked<Vec3> CurrentDestination{this, "CurrentDestination"};
    Networked<TickTimer> AttackCd{this, "AttackCd"};
    Networked<int> HitsRemaining{this, "HitsRemaining"};
    /// Final. Every peer retags the body, so that nothing takes it for a living enemy.
    Networked<bool> Dead{this, "Dead", &DeathMothAI::OnDeadChanged};

    Rpc<bool> AttackColliderRpc{this, From::StateAuthority, To::All, &DeathMothAI::SetAttackColliderOn};
    Rpc<float, int> Rpc_TakeDamage{this, From::Anyone, To::StateAuthority,
                                   &DeathMothAI::ApplyDamageAuthority};
    Rpc<> TakeDamageAnimRpc{this, From::StateAuthority, To::All, &DeathMothAI::PlayTakeDamage};

    // Set by the template.
    /// What players must point at; the moth itself when unset.
    Ref<SceneObject> eyes;
    int hitsToKill = 3;
    float wallProbeDistance = 3;
    float wallProbeHeight = 1.5f;
    float attachOffset = 0.06f;
    float restRadius = 20;
    LayerMask attachLayers = Layer::Default;
    float destJitterRadius = 1.5f;
    float flashlightLookFov = 28;
    float lookSecondsToAggro = 2;
    float chaseSpeed = 7.5f;
    float attackRange = 1.25f;
    /// From the end of one bite.
    float attackCooldown = 1.2f;

    struct Wall {
        bool found = false;
        Vec3 point{};
        Vec3 normal{};
    };
    /// The most upright surface that 18 level rays around `position` find, or the spot itself, facing up.
    Wall FindWallNear(Vec3 position) const;

private:
    void OnEnemySpawned() override;
    void Begin() override;
    void ClearInheritedAttack() override;
    void Resume() override;
    void OnDespawned() override { StopStateMachine(); }
    std::optional<Routine> CurrentStateRoutine() override;

    Routine SeekDarkState();
    Routine MoveToRestState();
    Routine RestingState();
    Routine ChaseState();
    Routine AttackState();
    Routine ReturnState();

    bool IsValidTarget(const FirstPersonController* player) const;
    bool IsPlayerLookingWithFlashlight(const FirstPersonController& player) const;
    void BeginChase();
    void AttachToSurface(Vec3 point, Vec3 normal);
    void DetachFromSurface();
    void ApplyDamageAuthority(float wireDamage, int attacker);
    void Die();
    void OnDeadChanged();

    void Play(Sound sound) { PlaySoundRPC(sound); }
    void StartHum();
    void StartChaseLoop();
    void StopChaseLoop();
    void SetAttackColliderOn(bool on);
    void PlayTakeDamage();

    Ref<FirstPersonController> targetPlayer;
    float lookTimer = 0;
    bool attached = false;
    std::vector<Ref<SceneObject>> aiNodes;
};

} // namespace drennholt
