#pragma once

#include "engine/physics/Listeners.h"
#include "game/enemies/Enemy.h"

namespace drennholt {

class Collider;
class RangeSensor;

/// A pale, long-legged thing that waits on the ceiling. It walks to a free hide point (an object tagged
/// "EnemyHideCeilling"), climbs up and clings there upside down. When a player walks into the volume below
/// it, it drops to the floor, strikes, and then chases the nearest living player that it sees, striking
/// again whenever one is within reach. It goes back up, at a newly chosen point, when its target dies or
/// strays more than `detectionDistance` from the hide area; a chase that loses sight of everyone turns into
/// idling and patrolling about the hide area, with no more attacks. Nothing hurts it.
///
/// A new holder drops an inherited strike and rebuilds what only the old one knew: a hider on the ceiling
/// takes the hide point that it clings to, one on the floor makes its hide area where it stands, and either
/// looks for its prey at once, so that an ambush or a hunt goes on.
class CeilingHiderAI : public Enemy, public TriggerListener {
public:
    enum class State : std::int32_t { LookingForHide, Hidden, JumpingDown, Attack, Idle, Patrol, Chase };

    static constexpr std::string_view kHideTag = "EnemyHideCeilling";
    static constexpr float kClimbSeconds = 1;
    static constexpr float kDropSeconds = 0.5f;
    /// How long the strike's damage trigger is open.
    static constexpr float kStrikeSeconds = 1;

    CeilingHiderAI() {
        UseDestination(CurrentDestination);
        // It leaves its strike as the template has it.
        keepAttackColliderAtSpawn = true;
    }

    Networked<State> currentState{this, "currentState"};
    /// A strike runs on the state authority.
    Networked<bool> IsAttackCoroutineRunning{this, "IsAttackCoroutineRunning"};
    /// The hide area or the patrol point; a chase writes zero, since its target moves.
    Networked<Vec3> CurrentDestination{this, "CurrentDestination"};

    // Its sounds, on every peer. The strike's collider is the kit's `ActivateAttackColliderRPC`.
    Rpc<bool> PlayWalkSoundRPC{this, From::StateAuthority, To::All, &CeilingHiderAI::PlayWalkSound};
    Rpc<bool> PlayAttackSoundRPC{this, From::StateAuthority, To::All, &CeilingHiderAI::PlayAttackSound};

    // Set by the template.
    /// Under it while it clings; on only then.
    Ref<Collider> playerLocatorCollider;
    Ref<RangeSensor> enemyEyes;
    Ref<AudioSource> walkAudioSource;
    AudioClipPtr walkClip;
    Ref<AudioSource> attackAudioSource;
    AudioClipPtr attackClip;
    /// A chase ends when the target is farther than this from the hide area.
    float detectionDistance = 20;
    float attackRange = 2;
    /// The scatter of patrol points around the hide area.
    float patrolRange = 10;
    float hideArrivalThreshold = 0.5f;
    /// After each strike.
    float attackCooldown = 1.5f;

    // What its holder knows, for tests and the playtest.
    State CurrentState() const { return currentState; }
    /// The floor below its hide point, or the point itself when there is none within 50 m.
    Vec3 HideArea() const { return hideArea; }
    SceneObject* HidePoint() const { return currentHidePoint.Get(); }
    SceneObject* Target() const { return player.Get(); }

private:
    void OnEnemySpawned() override;
    void Begin() override;
    void Pause() override;
    void ClearInheritedAttack() override;
    void Resume() override;
    void OnDespawned() override;
    void OnNetworkTick() override;
    void OnTriggerEnter(Collider& other) override;
    std::optional<Routine> CurrentStateRoutine() override;

    Routine LookingForHideState();
    Routine HiddenState();
    Routine JumpingDownState();
    Routine AttackState();
    Routine ChaseState();
    Routine IdleState();
    Routine PatrolState();
    /// Opens the damage trigger for a second.
    Routine AttackPlayer();
    /// Up to the hide point, turning upside down on the way.
    Routine TransitionToCeiling();
    /// Down to the hide area, upright again.
    Routine JumpDown();

    /// Sets `player` to the nearest living player that its eyes see.
    void DetectPlayers();
    bool TryChooseHidePoint();
    void Reserve(SceneObject& hidePoint);
    void ReleaseCurrentHidePoint();
    /// The floor within 50 m under `point`, or the point itself.
    Vec3 FloorBelow(Vec3 point) const;
    bool EnsureAgentReference();
    /// Stops the agent on the spot, or lets it go on.
    void HoldAgent(bool stopped);
    void SetLocator(bool on);

    void PlayWalkSound(bool play);
    void PlayAttackSound(bool play);

    Vec3 hideArea{};
    Ref<SceneObject> currentHidePoint;
    Ref<SceneObject> player;
    bool playerDetected = false;
    /// A new holder counts the old one's strike as struck, and cools down before its own.
    bool strikeInherited = false;
    Quat originalRotation = kNoRotation;
    RoutineHandle strike;
};

} // namespace drennholt
