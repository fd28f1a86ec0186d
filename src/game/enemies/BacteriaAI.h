#pragma once

#include "engine/physics/Listeners.h"
#include "game/enemies/Enemy.h"

namespace drennholt {

class PlayerMatchStatus;
struct Template;

/// A tall figure of black slime that nothing hurts: an ambusher. When spawned it walks to a waypoint that it
/// makes its home, lays four to eight blobs of goo around the waypoints nearest it, and then walks to one of
/// the blobs and sinks into it. A living player who steps onto any of its goo wakes it: it rises, runs them
/// down at 8 m/s, strikes within 2 m, and goes back to hide in its goo after a kill, or once it is more than
/// `chaseDistance` from home, wherever the player is.
///
/// Whether it lies hidden, whom it chases and where its home is are known only to its state authority, which
/// also lays the goo. A new holder takes its home from where the bacteria stands, and, knowing no target,
/// goes back to its goo to hide again.
class BacteriaAI : public Enemy, public TriggerListener {
public:
    enum class State : std::int32_t { Idle, HomeLooking, PlacingGoo, Waiting, Chase, Attack };

    /// Within this of the player it strikes.
    static constexpr float kAttackRange = 2;
    static constexpr float kChaseSpeed = 8;
    static constexpr float kStrikeSeconds = 1;
    /// Tries for each blob of goo.
    static constexpr int kGooAttempts = 3;

    BacteriaAI() { UseDestination(CurrentDestination); }

    /// A goo blob's report, on the peer that holds the goo: a player has stepped on it. It wakes the bacteria
    /// only while it lies hidden here.
    void OnPlayerSteppedOnGoo(PlayerMatchStatus& playerStatus);
    /// Lays one blob of goo near a waypoint of its home, with as many tries.
    void SpawnGoo(int maxRetries);

    State CurrentState() const { return currentState; }
    bool IsHidden() const { return isHidden; }
    PlayerMatchStatus* Target() const { return currentTargetPlayer.Get(); }
    Vec3 HomePosition() const { return homePosition; }
    const std::vector<Ref<SceneObject>>& HomeAreaNodes() const { return homeAreaNodes; }
    Vec3 LastSpawnAttemptPosition() const { return lastSpawnAttemptPosition; }

    Networked<State> currentState{this, "currentState"};
    /// While the holder's strike runs.
    Networked<bool> IsAttackCoroutineRunning{this, "IsAttackCoroutineRunning"};
    /// Its home or its chosen goo while it walks there; zero while it hides and while it chases.
    Networked<Vec3> CurrentDestination{this, "CurrentDestination"};

    /// Plays a clip by its number (1 hide, 2 rise, 3 strike, 4 chase, else its voice) on every peer.
    Rpc<int, bool> PlayAudioRPC{this, From::StateAuthority, To::All, &BacteriaAI::PlayClip};
    Rpc<> StopAudioRPC{this, From::StateAuthority, To::All, &BacteriaAI::StopClip};

    // Set by the template.
    int minGoo = 4;
    int maxGoo = 8;
    /// How far from its waypoint, across the floor, a blob may lie.
    float gooSpawnRadius = 5;
    /// Its home: this many waypoints nearest the one it chose.
    int maxNodes = 5;
    /// From home, beyond which it gives a chase up.
    float chaseDistance = 20;
    /// How long a strike holds it before it chases again.
    float attackCooldown = 3;
    std::vector<const Template*> gooPrefabs;
    AudioClipPtr hideClip;
    AudioClipPtr unHideClip;
    AudioClipPtr chaseClip;
    AudioClipPtr attackClip;
    AudioClipPtr voiceClip;

private:
    void Begin() override;
    void Pause() override;
    void ClearInheritedAttack() override { IsAttackCoroutineRunning = false; }
    void Resume() override;
    void OnDisable() override { StopStateMachine(); }
    void OnTriggerEnter(Collider& other) override;
    std::optional<Routine> CurrentStateRoutine() override;

    Routine IdleState();
    Routine HomeLookingState();
    Routine PlacingGooState();
    Routine WaitingState();
    Routine ChaseState();
    Routine AttackState();
    Routine AttackRoutine();

    void ChaseStart(PlayerMatchStatus& playerStatus);
    void Hide();
    void ExitHide();
    void CheckPlayerDeath();
    /// The waypoints nearest home, up to `maxNodes`.
    void BuildHomeArea();
    /// Walks to `point`, mirrored, and waits until it is within a metre.
    Routine WalkTo(Vec3 point);

    void PlayAudio(const AudioClipPtr& clip, bool loop);
    void StopAudio();
    void PlayClip(int index, bool loop);
    void StopClip();

    Ref<SceneObject> homeNode;
    Vec3 homePosition{};
    std::vector<Ref<SceneObject>> homeAreaNodes;
    bool isHidden = false;
    Ref<PlayerMatchStatus> currentTargetPlayer;
    RoutineHandle attackRoutine;
    Vec3 lastSpawnAttemptPosition{};
};

} // namespace drennholt
