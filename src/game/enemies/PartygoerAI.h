#pragma once

#include "game/enemies/Enemy.h"

namespace drennholt {

class LineOfSightSensor;
struct Template;

/// A party guest that nothing hurts. It idles and wanders between waypoints; when it sees a player it waves
/// at them for 4 s and then follows them at a distance, leaving a party balloon wherever it stops. Only a
/// popped balloon ends the following: the partygoer runs after whoever popped it, strikes within reach, and
/// gives up once it has run too far from where the chase began. Whenever it falls back to idling it takes its
/// balloons away.
///
/// Its target, its follow point and its balloons live on its state authority alone, so a new holder starts
/// with none of them and goes back to idling at its first chase or strike.
class PartygoerAI : public Enemy {
public:
    enum class State { Idle, Patrol, Wave, Follow, Chase, Attack };

    static constexpr float kWaveSeconds = 4;
    static constexpr float kAttackSeconds = 1;
    /// Around the followed player, where it looks for a spot to stand.
    static constexpr float kFollowRadius = 3;
    /// A new spot once the followed player is this far from the last.
    static constexpr float kFollowSlack = 7;

    PartygoerAI() { UseDestination(networkedCurrentDestination); }

    /// A balloon of its own was popped by `victim`: while following, it turns on them. On its holder only.
    void OnBalloonExploded(SceneObject& victim);
    void DespawnAllBalloons();

    State CurrentState() const { return networkedCurrentState; }
    SceneObject* Target() const { return currentTarget.Get(); }
    std::size_t BalloonCount() const { return spawnedBalloons.size(); }

    Networked<State> networkedCurrentState{this, "networkedCurrentState"};
    /// While the holder's strike runs.
    Networked<bool> networkedIsAttackCoroutineRunning{this, "networkedIsAttackCoroutineRunning"};
    /// The last wander or follow spot; a chase is not mirrored.
    Networked<Vec3> networkedCurrentDestination{this, "networkedCurrentDestination"};

    // Its cues, heard on every peer.
    Rpc<> RPC_PlayAttack{this, From::StateAuthority, To::All, &PartygoerAI::PlayAttack};
    Rpc<> RPC_PlayWave{this, From::StateAuthority, To::All, &PartygoerAI::PlayWave};
    Rpc<> RPC_PlayWalk{this, From::StateAuthority, To::All, &PartygoerAI::PlayWalk};
    Rpc<> RPC_PlayRun{this, From::StateAuthority, To::All, &PartygoerAI::PlayRun};
    Rpc<> RPC_RemoveMovementAudio{this, From::StateAuthority, To::All, &PartygoerAI::RemoveMovementAudio};

    // Set by the template.
    float idleMin = 5;
    float idleMax = 10;
    float patrolWait = 1;
    float followSpeed = 3.5f;
    float chaseSpeed = 7;
    float attackRange = 2;
    /// From where the chase began.
    float chaseStopDistance = 25;
    Ref<LineOfSightSensor> sensor;
    const Template* balloonPrefab = nullptr;
    /// For the walk and the run; the kit's `audioSource` takes the one-shot cues.
    Ref<AudioSource> movementAudioSource;
    AudioClipPtr waveClip;
    AudioClipPtr attackClip;
    AudioClipPtr walkClip;
    AudioClipPtr chaseClip;

private:
    void OnDespawned() override;
    void OnDisable() override;
    void Begin() override;
    void Pause() override;
    void ClearInheritedAttack() override { networkedIsAttackCoroutineRunning = false; }
    void Resume() override { StartStateMachine(); }
    std::optional<Routine> CurrentStateRoutine() override;

    Routine IdleState();
    Routine PatrolState();
    Routine WaveState();
    Routine FollowState();
    Routine ChaseState();
    Routine AttackState();
    Routine AttackRoutine();

    /// The first player that the sensor sees who is not dead; the dying count.
    SceneObject* DetectPlayer() const;
    void ChooseNewFollowPoint();
    void SpawnBalloon();
    /// Turns on the spot toward the target, in the horizontal plane, by the frame's share of the way.
    void TurnTowardTarget();
    void EnterChase();
    bool AgentOnMesh() const;

    void SetBool(std::string_view name, bool value) const;
    void SetTrigger(std::string_view name) const;
    void PlayCue(const AudioClipPtr& clip);
    void PlayMovement(const AudioClipPtr& clip);
    void StopMovementSound();
    void PlayAttack();
    void PlayWave();
    void PlayWalk();
    void PlayRun();
    void RemoveMovementAudio();
    void StopAttack();

    Ref<SceneObject> currentTarget;
    Vec3 chaseStartPos{};
    Vec3 followPoint{};
    bool balloonSpawnedHere = false;
    std::vector<Ref<NetworkObject>> spawnedBalloons;
    RoutineHandle attackRoutine;
};

} // namespace drennholt
