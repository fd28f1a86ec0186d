#pragma once

#include "game/enemies/Enemy.h"

namespace drennholt {

/// Something raw wearing an employee's skin, which hunts one of them: whoever stood nearest when it came.
/// It runs at them, and once in reach it holds on for a second and then drags what it caught toward a random
/// waypoint at half its walking pace. About once a second it asks whether its quarry is looking at it; a look
/// turns it for a moment toward the farthest waypoint they cannot see, and then the chase goes on. Nothing
/// hurts it.
///
/// Its set-up runs on every peer when it is spawned: each finds the waypoints and the quarry for itself, and
/// only the state travels. Its state authority decides at each network tick. Every peer plays the clip and
/// the loop of the networked state. The grip is the kit's attack collider, out while it holds on and drags.
class SkinStealerAI : public Enemy {
public:
    enum class State : std::int32_t {
        Searching,
        Evading,
        Chasing,
        Attacking,
        Stunned,
        CarryingBody,
        KillAnimation
    };
    /// Its loops, in `sounds`.
    enum Sound { Voice, RunSteps, Grip };

    /// How long it holds on before it drags.
    static constexpr float kKillSeconds = 1;
    /// How close to a patrol point or a hiding spot counts as there.
    static constexpr float kArrival = 2;
    /// Where the quarry looks from, above their feet.
    static constexpr float kEyeHeight = 0.9f;

    Networked<State> currentState{this, "currentState"};

    // Set by the template.
    float walkSpeed = 3.5f;
    float chaseSpeed = 7;
    float attackRange = 2;
    /// The quarry looks at something within this of their forward direction.
    float fieldOfViewAngle = 80;
    float visibilityCheckCooldown = 1;
    /// Walked in order while it searches; none for a skin stealer that the spawn director places.
    std::vector<Ref<SceneObject>> patrolPoints;
    /// What the quarry's sight is aimed at; its own position when unset.
    Ref<SceneObject> raycastLocation;

    // What this peer chose when it was spawned, for tests and the playtest.
    SceneObject* Target() const { return currentTargetPlayer.Get(); }
    const std::vector<Ref<SceneObject>>& AINodes() const { return allAINodes; }
    int PatrolIndex() const { return currentPatrolIndex; }
    /// Whether its quarry sees it, by one ray to the "Enemy" layer. False without a quarry.
    bool TargetLooksAtMe() const;
    /// Whether its quarry sees that waypoint: in their field of view, and their ray's first hit.
    bool TargetSees(const SceneObject& waypoint) const;
    /// The waypoint farthest from it that its quarry does not see, or none.
    SceneObject* SafestWaypoint() const;
    /// The holds begun on this peer that are still counting their second.
    int KillSequencesRunning() const;

private:
    void OnEnemySpawned() override;
    void Pause() override { StopKillSequences(); }
    void ClearInheritedAttack() override;
    void OnNetworkTick() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDespawned() override;

    void ChooseTarget();
    void GoToNextPatrolPoint();
    void CheckVisibility();

    void SearchingStep();
    void EvadingStep();
    void ChasingStep();
    void AttackingStep();
    void CarryingBodyStep();

    Routine KillSequence();
    void StopKillSequences();
    /// On the holder: the grip out on every peer while it holds on or drags, and only then.
    void SyncGrip();
    /// On every peer: the clip and the loop of the networked state.
    void Present();

    std::vector<Ref<SceneObject>> allAINodes;
    Ref<SceneObject> currentTargetPlayer;
    int currentPatrolIndex = 0;
    double lastVisibilityCheckTime = 0;
    std::vector<RoutineHandle> killSequences;
    std::optional<State> presented;
    State latest = State::Searching;
    double latestSince = 0;
};

} // namespace drennholt
