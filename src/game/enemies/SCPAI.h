#pragma once

#include "game/enemies/Enemy.h"
#include "game/player/FirstPersonController.h"

namespace drennholt {

/// A statue that moves only while no living player looks at it. It walks the level's waypoints in a fixed
/// order, nearest first; it freezes the moment a living player has a clear line of sight to it, and hunts
/// the nearest living player once somebody faces it with the view blocked, its kill collider out. Being seen
/// puts the collider away again. Nothing hurts it.
///
/// It has no states of its own: two flags, a visibility check that repeats every `detectionInterval`, and a
/// step each frame, all on its state authority. The kill collider is the kit's attack collider, and its
/// moving sound the kit's looped sound; both are sent only when the holder's own copy would change.
class SCPAI : public Enemy {
public:
    SCPAI() { UseDestination(CurrentDestination); }

    /// The current waypoint while it patrols, zero while it chases.
    Networked<Vec3> CurrentDestination{this, "CurrentDestination"};

    // Set by the template.
    /// At least 0.05 s.
    float detectionInterval = 0.2f;
    /// A player faces it when their forward direction is within this of the direction to it.
    float raycastFOV = 40;
    /// Where the players' sight aims; its own position when unset.
    Ref<SceneObject> raycastLocation;
    /// Played once, where it stops.
    AudioClipPtr stopMovingAudio;
    bool debugMode = false;

    // What its holder knows, for tests and the playtest.
    bool IsPlayerInSight() const { return isPlayerInSight; }
    bool IsChasing() const { return isChasing; }
    SceneObject* CurrentWaypoint() const { return currentWaypoint.Get(); }
    /// One check, as the repeating one does it.
    void CheckPlayerVisibility();

private:
    /// Indices into `sounds`.
    static constexpr int kMovingSound = 0;
    static constexpr int kStopSound = 1;

    void OnEnemySpawned() override;
    void Begin() override { StartVisibilityChecks(); }
    void Pause() override { visibilityChecks.Stop(); }
    void Resume() override { StartVisibilityChecks(); }
    void OnDisable() override { visibilityChecks.Stop(); }
    void OnDespawned() override { visibilityChecks.Stop(); }
    void OnFrame() override;

    void StartVisibilityChecks();
    Routine VisibilityChecks();
    bool AgentUsable() const;
    void BuildWaypoints();
    void NextWaypoint();
    void RefreshPlayers(bool forced);

    void StopMovingStatue();
    void Chase();
    void Patrol();
    /// Lets the agent turn and move the body, and sets the moving sound going.
    void SetOff();
    void SetKillCollider(bool active);
    void SetMovingSound(bool moving);
    void SetBodyFree(bool free);

    std::vector<Ref<SceneObject>> waypoints;
    Ref<SceneObject> currentWaypoint;
    std::size_t currentWaypointIndex = 0;
    std::vector<Ref<FirstPersonController>> players;
    double nextPlayerRefreshTime = 0;
    bool isPlayerInSight = false;
    bool isChasing = false;
    RoutineHandle visibilityChecks;
};

} // namespace drennholt
