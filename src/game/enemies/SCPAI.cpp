/*
 * Moves a statue that freezes while a player in play looks at it. A repeating check tests the
 * players' view angles and casts rays to the statue, and leaves its verdict in isPlayerInSight and
 * isChasing. OnFrame acts on that verdict until the next check: it freezes on the first flag,
 * chases the nearest living player on the second and patrols the waypoints when neither is set.
 * Both act only on the deciding peer; sound and the kill collider go out by RPC.
 */
#include "game/enemies/SCPAI.h"

#include "engine/core/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Queries.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Device.h"
#include "game/player/Layers.h"
#include "game/player/PlayerMatchStatus.h"

#include <algorithm>

namespace drennholt {

namespace {

constexpr float kShortestInterval = 0.05f;
constexpr float kPlayerRefreshSeconds = 1;
/// Where a player looks from, above their feet.
constexpr float kEyeHeight = 0.9f;
constexpr float kWaypointReached = 1;
/// How far a new holder looks for the navigation mesh.
constexpr float kSnapRadius = 2;

/// Dead and dying players neither see it nor are hunted by it; one without a status counts as looking.
bool IsOutOfPlay(const FirstPersonController& player) {
    const PlayerMatchStatus* status = player.matchStatus.Get();
    return status && (status->playerDead || status->inbetweenDeath);
}

std::string Spot(Vec3 point) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", point.x, point.y, point.z);
}

} // namespace

// Set-up and authority

void SCPAI::OnEnemySpawned() {
    sampleRadius = kSnapRadius;
    if (agent)
        agent->updateRotation = true;
    else if (debugMode)
        LogWarning("SCPAI: no navigation agent; the statue stands still.");
    BuildWaypoints();
    RefreshPlayers(true);
    if (debugMode && HasStateAuthority())
        LogInfo("Found {0} waypoints and {1} players.", waypoints.size(), players.size());
    if (HasStateAuthority())
        NextWaypoint();
}

void SCPAI::StartVisibilityChecks() {
    // Stops an earlier loop first, so that a repeated call does not leave two checks running.
    visibilityChecks.Stop();
    visibilityChecks = StartRoutine(VisibilityChecks());
}

Routine SCPAI::VisibilityChecks() {
    while (true) {
        CheckPlayerVisibility();
        // The floor holds the rate to about 20 checks a second, even with a detectionInterval of
        // 0.
        co_await Seconds(std::max(kShortestInterval, detectionInterval));
    }
}

bool SCPAI::AgentUsable() const {
    return agent && agent->IsEnabled() && agent->IsOnMesh();
}

// Waypoints and players

void SCPAI::BuildWaypoints() {
    waypoints = Waypoints();
    const Vec3 from = Object().Position();
    // Nearest first, as seen from where it stands now. The order is not renewed as it moves, since
    // NextWaypoint builds the list again only when it is empty.
    std::ranges::stable_sort(
        waypoints, {}, [&](const Ref<SceneObject>& node) { return LengthSquared(node->Position() - from); });
}

void SCPAI::NextWaypoint() {
    if (waypoints.empty())
        BuildWaypoints();
    if (waypoints.empty()) {
        if (debugMode)
            LogWarning("SCPAI: No AINode waypoints found.");
        currentWaypoint = {};
        return;
    }
    // Wraps before the read: with three waypoints the index used runs 0, 1, 2, and the 3 left
    // behind becomes 0 on the next call.
    if (currentWaypointIndex >= waypoints.size())
        currentWaypointIndex = 0;
    currentWaypoint = waypoints[currentWaypointIndex++];
    if (debugMode && currentWaypoint)
        LogInfo("Next waypoint set: {}", Spot(currentWaypoint->Position()));
}

void SCPAI::RefreshPlayers(bool forced) {
    const bool lost =
        std::ranges::any_of(players, [](const Ref<FirstPersonController>& player) { return !player; });
    // A vanished player or an empty list brings a new search at once. Otherwise the list is kept
    // for 1 s, so someone who joins may go unnoticed that long.
    if (!forced && !lost && !players.empty() && Time().Now() < nextPlayerRefreshTime)
        return;
    players.clear();
    for (FirstPersonController* player : World().FindAll<FirstPersonController>())
        players.emplace_back(*player);
    nextPlayerRefreshTime = Time().Now() + kPlayerRefreshSeconds;
}

// Who looks

void SCPAI::CheckPlayerVisibility() {
    if (!Decides() || !agent)
        return;
    RefreshPlayers(false);
    if (players.empty()) {
        isPlayerInSight = false;
        isChasing = false;
        return;
    }
    const Vec3 aim = raycastLocation ? raycastLocation->Position() : Object().Position();
    for (const Ref<FirstPersonController>& player : players) {
        if (!player || IsOutOfPlay(*player))
            continue;
        const Vec3 eye = player->Object().Position() + kUp * kEyeHeight;
        const Vec3 toStatue = aim - eye;
        // With the eye exactly on the aim point there is no direction to measure or cast along, so
        // this player is passed over.
        if (LengthSquared(toStatue) == 0)
            continue;
        const Vec3 forward = player->Object().Forward();
        const float angle = LengthSquared(forward) > 0 ? Angle(forward, toStatue) : 0;
        if (debugMode)
            LogInfo("Angle between forward direction and enemy: {0}", angle);
        // The angle is measured to one side of the view direction, so raycastFOV is half the cone:
        // a value of 60 would cover 120 degrees. A player without a forward direction counts as
        // facing the statue.
        if (angle > raycastFOV) {
            if (debugMode)
                LogInfo("Angle not within FOV. Enemy will keep moving.");
            continue;
        }
        const std::optional<RayHit> hit = Raycast(eye, toStatue);
        // A ray that meets nothing leaves both flags as they were.
        if (!hit)
            continue;
        if (hit->collider->Object().GetLayer() == kEnemyLayer) {
            StopMovingStatue();
            isPlayerInSight = true;
            isChasing = false;
            if (debugMode)
                LogInfo("Player has direct line of sight to the enemy. Stopping movement.");
            // One look is enough: the rest are not asked, and a chase that an earlier player in
            // this loop started is already called off.
            return;
        }
        // Faced, with the view blocked: it goes for them.
        isPlayerInSight = false;
        // The loop goes on, as a later player may still see the statue and freeze it.
        isChasing = true;
        if (debugMode)
            LogInfo("Raycast hit an obstacle. Enemy will keep moving.");
    }
    // Nobody sees it. A blocked look, in this check or an earlier one, still counts.
    isPlayerInSight = false;
    // Undoes the halt from StopMovingStatue, which otherwise would keep the agent stopped.
    if (agent->IsEnabled()) {
        agent->updateRotation = true;
        agent->isStopped = false;
    }
}

// The frame

void SCPAI::OnFrame() {
    if (!Decides() || !agent)
        return;
    if (isPlayerInSight)
        StopMovingStatue();
    else if (isChasing)
        Chase();
    else
        Patrol();
}

void SCPAI::StopMovingStatue() {
    SetKillCollider(false);
    if (AgentUsable()) {
        // With the path dropped, Patrol finds none after the release and sets its destination
        // anew.
        agent->ResetPath();
        agent->updateRotation = false;
        agent->isStopped = true;
    }
    isPlayerInSight = true;
    SetMovingSound(false);
    SetBodyFree(false);
    if (debugMode)
        LogInfo("Player in sight! Stopping movement.");
}

void SCPAI::Chase() {
    RefreshPlayers(false);
    if (players.empty() || !AgentUsable()) {
        if (debugMode)
            LogInfo("No players found in the scene.");
        // Without the flag, the next frame patrols instead.
        isChasing = false;
        return;
    }
    FirstPersonController* nearest = nullptr;
    float nearestSquared = kInfinity;
    for (const Ref<FirstPersonController>& player : players) {
        if (!player)
            continue;
        // Such a player can freeze the statue by looking, but is not hunted, because nothing tells
        // whether they are alive.
        if (!player->matchStatus) {
            if (debugMode)
                LogWarning("Player {} lacks a PlayerMatchStatus component.", player->Describe());
            continue;
        }
        if (IsOutOfPlay(*player))
            continue;
        const float squared = LengthSquared(player->Object().Position() - Object().Position());
        if (squared < nearestSquared) {
            nearest = player.Get();
            nearestSquared = squared;
        }
    }
    if (!nearest) {
        if (debugMode)
            LogInfo("No alive players available to chase.");
        isChasing = false;
        return;
    }
    SetBodyFree(true);
    SetOff();
    // A chase has no fixed point for a new holder to walk on to.
    CurrentDestination = Vec3{};
    SetKillCollider(true);
    agent->SetDestination(nearest->Object().Position());
    if (debugMode)
        LogInfo("Chasing nearest alive player: {} at position {}", nearest->Describe(),
                Spot(nearest->Object().Position()));
}

void SCPAI::Patrol() {
    if (!AgentUsable())
        return;
    if (!currentWaypoint) {
        NextWaypoint();
        return;
    }
    const Vec3 point = currentWaypoint->Position();
    // Asks for a path only when there is none or it leads elsewhere, as after a chase, when the
    // destination was a player. The limit is squared and stands for a distance of 0.00001.
    if (!agent->HasPath() || LengthSquared(agent->Destination() - point) >= 1e-10f) {
        SetOff();
        SetBodyFree(true);
        // Shared only when the agent accepts the point, so that a new holder is not sent to one
        // that was refused.
        if (agent->SetDestination(point))
            CurrentDestination = point;
        if (debugMode)
            LogInfo("Moving to waypoint: {}", Spot(point));
    }
    if (Length(Object().Position() - point) < kWaypointReached)
        NextWaypoint();
}

// What every peer sees and hears

void SCPAI::SetOff() {
    // Uses the agent without a test, so callers must have checked AgentUsable first, as Chase and
    // Patrol do.
    agent->updateRotation = true;
    agent->isStopped = false;
    SetMovingSound(true);
}

void SCPAI::SetKillCollider(bool active) {
    // Chase and StopMovingStatue call this on each frame; comparing first sends an RPC only when
    // the state has to change.
    if (attackCollider && attackCollider->IsActiveSelf() != active)
        ActivateAttackColliderRPC(active);
}

void SCPAI::SetMovingSound(bool moving) {
    // The same guard for the sound, judged by whether this peer's own source is playing.
    if (!audioSource || audioSource->IsPlaying() == moving)
        return;
    LogInfo("{}", moving ? "Play Sound RPC Called" : "Stop Sound RPC Called");
    if (moving) {
        LoopSoundRPC(kMovingSound);
    } else {
        LoopSoundRPC(-1);
        PlaySoundRPC(kStopSound);
    }
}

void SCPAI::SetBodyFree(bool free) {
    auto* body = Object().Get<RigidBody>();
    if (!body) {
        if (free && debugMode)
            LogWarning("Rigidbody component not found on enemy AI.");
        return;
    }
    body->freezeRotation = !free;
    // A kinematic body is not moved by forces or collisions, so a frozen statue cannot be pushed
    // out of place.
    body->SetKinematic(!free);
}

} // namespace drennholt
