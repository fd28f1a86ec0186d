#pragma once

#include "engine/navigation/NavPath.h"
#include "game/enemies/Enemy.h"
#include "game/player/IDamageable.h"

namespace drennholt {

class NetworkAnimator;
class RangeSensor;

/// A territorial dog. When spawned it makes its home at the waypoint nearest its spawn point and takes the
/// waypoints around it as its territory. It idles and patrols there, barks at a living player who comes into
/// view inside the territory, then chases them within a leash around home, bites, and walks home when they
/// are lost or leave the leash. It takes four hits, and stays where it falls.
///
/// Its state authority decides each frame. Its bools reach the other peers through the network animator;
/// its bark, bites, sounds and dead pose through the RPCs below. Sounds travel by their clip's name, so that
/// a peer which already plays one does nothing.
class HoundAI : public Enemy, public IDamageable {
public:
    enum class State : std::int32_t { Idle, Patrol, Barking, Chase, Attacking, Return, Dead };

    HoundAI() { UseDestination(currentDestination); }

    bool IsDead() const override { return isDead; }
    void TakeDamage(float damage, SceneObject* attacker, Vec3 hitPoint, Vec3 hitDirection) override;

    Networked<State> currentState{this, "currentState"};
    /// A bite runs on the state authority.
    Networked<bool> attackCoroutineRunning{this, "attackCoroutineRunning"};
    Networked<Vec3> currentDestination{this, "currentDestination"};
    Networked<Vec3> networkedHomePosition{this, "networkedHomePosition"};
    Networked<bool> networkedHasHomePosition{this, "networkedHasHomePosition"};
    Networked<float> currentHealth{this, "currentHealth"};
    Networked<bool> isDead{this, "isDead"};

    Rpc<float, Vec3, Vec3, PlayerId> RPC_TakeDamage{this, From::Anyone, To::StateAuthority,
                                                    &HoundAI::ApplyDamage};
    Rpc<> RPC_PlayTakeDamage{this, From::StateAuthority, To::All, &HoundAI::ShowTakeDamage};
    Rpc<> RPC_PlayAttackAnimation{this, From::StateAuthority, To::All, &HoundAI::ShowAttack};
    Rpc<std::string, bool> PlayAudioRPC{this, From::StateAuthority, To::All, &HoundAI::PlayNamedClip};
    Rpc<> StopAudioRPC{this, From::StateAuthority, To::All, &HoundAI::StopLocalAudio};
    Rpc<> RPC_SetDead{this, From::StateAuthority, To::All, &HoundAI::ShowDead};

    // Set by the template.
    float territoryRadius = 20;
    /// At least `territoryRadius`.
    float chaseLeashRadius = 40;
    int territoryNodeCount = 8;
    float navMeshSampleRadius = 4;
    float idleMinTime = 1.25f, idleMaxTime = 3.25f;
    float patrolWaitMinTime = 0.5f, patrolWaitMaxTime = 1.75f;
    float patrolStoppingDistance = 2;
    float attackStoppingDistance = 1.8f;
    float walkSpeed = 3.5f, runSpeed = 7.5f;
    float patrolAcceleration = 24, chaseAcceleration = 48;
    float repathInterval = 0.25f;
    float stuckCheckInterval = 0.25f;
    float stuckMoveThreshold = 0.08f;
    float stuckTimeout = 1.25f;
    float maxHealth = 4;
    float barkingDuration = 2.25f;
    float loseTargetAfter = 3;
    float attackRange = 2;
    float attackCooldown = 1.2f;
    float attackWindupTime = 0.15f;
    float attackActiveTime = 0.45f;

    Ref<RangeSensor> sensor;
    Ref<NetworkAnimator> networkAnimator;
    AudioClipPtr barkClip, runClip, walkClip, idleClip, attackClip;
    std::vector<AudioClipPtr> hitEnemySFX;

    // What its holder knows, for tests and the playtest.
    SceneObject* Target() const { return targetPlayer.Get(); }
    Vec3 HomePosition() const { return homePosition; }
    const std::vector<Ref<SceneObject>>& TerritoryNodes() const { return territoryNodes; }
    int PatrolIndex() const { return patrolIndex; }
    /// Sends it to its next patrol point; false when none can be set.
    bool ChoosePatrolDestination();

private:
    void OnEnemySpawned() override;
    void Begin() override;
    void Pause() override { StopAttackSequence(); }
    void ClearInheritedAttack() override;
    void Resume() override;
    void OnDisable() override;
    void OnDespawned() override;
    void OnFrame() override;

    /// Enters `next` with its entry actions; nothing when it is already current, except a new bite.
    void ChangeState(State next);
    void Enter(State next);
    void StepPatrol();
    void StepBarking();
    void StepChase();
    void StepAttacking();
    void StepReturn();
    void DetectPlayers();
    void RecoverWhenStuck();
    void ResetStuckTracking();

    bool InTerritoryAt(Vec3 point, float margin) const;
    bool InLeashAt(Vec3 point) const;
    bool InTerritory(float margin) const;
    bool InLeash() const;
    bool IsLineBlocked() const;
    void TurnToward(Vec3 point);
    void DropTarget() { targetPlayer = {}; }
    void SetTarget(SceneObject& player);
    /// The target still hunted: alive and inside the leash.
    bool HuntGoesOn() const;
    void ChaseOrReturn();

    bool AgentReady();
    bool TrySetDestination(Vec3 point, float stoppingDistance, bool completePath);
    void StopAgent();
    void ApplyGait(float speed, float acceleration, float angularSpeed, float stoppingDistance);
    void SelectHomeArea();

    void StartAttack();
    Routine AttackSequence();
    void StopAttackSequence();
    void Die();

    void SetBools(bool idle, bool walk, bool run);
    void SetBool(std::string_view name, bool value);
    /// On the holder, for every peer.
    void FireTrigger(std::string_view name);
    /// On this peer alone, from an RPC's body.
    void FireTriggerHere(std::string_view name);
    void PlayAudio(const AudioClipPtr& clip, bool loop);
    void StopAudio();

    void ApplyDamage(float wireDamage, Vec3 hitPoint, Vec3 hitDirection, PlayerId attackerPlayerId);
    void ShowTakeDamage();
    void ShowAttack();
    void PlayNamedClip(std::string clipName, bool loop);
    void StopLocalAudio();
    void ShowDead();

    Vec3 homePosition{};
    bool hasHomeLocally = false;
    Ref<SceneObject> homeNode;
    std::vector<Ref<SceneObject>> territoryNodes;
    Ref<SceneObject> targetPlayer;
    Vec3 lastKnownTargetPosition{};
    float stateTimer = 0, stateDuration = 0;
    float patrolWaitTimer = 0, repathTimer = 0, lostTargetTimer = 0;
    float stuckTimer = 0, stuckCheckTimer = 0;
    Vec3 lastStuckCheckPosition{};
    double lastAttackTime = -999;
    int patrolIndex = 0;
    bool waitingAtPatrolPoint = false;
    RoutineHandle attackSequence;
    /// Reused for every destination.
    NavPath path;
    bool spawned = false;
};

} // namespace drennholt
