#include "game/enemies/CeilingHiderAI.h"

#include "engine/core/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/RangeSensor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Queries.h"
#include "engine/scene/Device.h"
#include "game/enemies/CeilingEnemyNode.h"
#include "game/player/Layers.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/Tags.h"

#include <limits>

namespace drennholt {

namespace {

using State = CeilingHiderAI::State;

/// How far a state looks for the navigation mesh: from the floor below a hide point, after the drop.
constexpr float kMeshReach = 3;
/// How far below a hide point its floor may lie.
constexpr float kFloorRay = 50;
/// It stops this short of whom it chases, which is within reach of its legs.
constexpr float kChaseStoppingDistance = 2;
constexpr float kPatrolArrival = 0.5f;
constexpr float kIdleMin = 1, kIdleMax = 3;
/// A new holder counts a hide point as the one that it clings to within this, across.
constexpr float kClingReach = 1;
constexpr float kStoppedSquared = 1e-10f;

/// Upside down, keeping its heading. One that hangs already keeps its rotation, since the angles of a
/// rotation that hangs read as a turned, upright one.
Quat UpsideDown(Quat from) {
    if (glm::dot(from * kUp, kUp) < 0)
        return from;
    const Vec3 angles = EulerAngles(from);
    return Euler(180, angles.y, angles.z);
}

} // namespace

std::optional<Routine> CeilingHiderAI::CurrentStateRoutine() {
    switch (currentState.Get()) {
    case State::LookingForHide: return LookingForHideState();
    case State::Hidden: return HiddenState();
    case State::JumpingDown: return JumpingDownState();
    case State::Attack: return AttackState();
    case State::Idle: return IdleState();
    case State::Patrol: return PatrolState();
    case State::Chase: return ChaseState();
    }
    return std::nullopt;
}

// Set-up and authority.

void CeilingHiderAI::OnEnemySpawned() {
    originalRotation = Object().Rotation();
    SetLocator(false);
}

void CeilingHiderAI::Begin() {
    currentState = State::LookingForHide;
    IsAttackCoroutineRunning = false;
    if (EnsureAgentReference())
        StartStateMachine();
}

void CeilingHiderAI::ClearInheritedAttack() {
    // Struck again at once, whoever stood in the old strike would be hurt twice.
    strikeInherited = currentState == State::Attack;
    IsAttackCoroutineRunning = false;
}

void CeilingHiderAI::Pause() {
    // Only the holder moves it: what it was doing here ends with the machine.
    strike.Stop();
    SetLocator(false);
    ReleaseCurrentHidePoint();
    player = {};
    if (agent && agent->IsEnabled())
        agent->ResetPath();
}

void CeilingHiderAI::Resume() {
    LogInfo("[CeilingHiderAI] -> new authority, restarting state-machine");
    strike.Stop();
    player = {};
    playerDetected = false;
    if (!agent)
        return;
    const Vec3 going = CurrentDestination;
    if (LengthSquared(going) >= kStoppedSquared)
        LogDebug("Going to Destination from Mater: ({:.2f}, {:.2f}, {:.2f})", going.x, going.y, going.z);

    // The hide point and the hide area were the old holder's alone.
    const Vec3 here = Object().Position();
    const State state = currentState;
    if (state == State::Hidden || state == State::JumpingDown) {
        SceneObject* clung = nullptr;
        float nearest = kClingReach * kClingReach;
        for (SceneObject* point : World().FindAllTagged(kHideTag)) {
            const float across = LengthSquared(Horizontal(point->Position() - here));
            if (point->Position().y >= here.y - kClingReach && across <= nearest) {
                nearest = across;
                clung = point;
            }
        }
        if (clung) {
            Reserve(*clung);
            hideArea = FloorBelow(clung->Position());
        } else {
            hideArea = FloorBelow(here);
        }
    } else {
        hideArea = NearestNavPoint(here, kMeshReach).value_or(here);
        // Its holder may have gone before the turn upright of its landing reached this peer; upside down on
        // the floor, its eyes would look out from under it.
        Object().SetRotation(originalRotation);
    }
    DetectPlayers();
    StartStateMachine();
}

void CeilingHiderAI::OnDespawned() {
    StopStateMachine();
    strike.Stop();
    ReleaseCurrentHidePoint();
    for (const Ref<AudioSource>& source : {walkAudioSource, attackAudioSource})
        if (source)
            source->Stop();
}

// What it senses.

void CeilingHiderAI::OnNetworkTick() {
    if (Decides())
        DetectPlayers();
}

void CeilingHiderAI::DetectPlayers() {
    if (!enemyEyes) {
        player = {};
        return;
    }
    SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (SceneObject* seen : SeenPlayers(*enemyEyes)) {
        const float squared = LengthSquared(seen->Position() - Object().Position());
        if (squared < best) {
            best = squared;
            nearest = seen;
        }
    }
    player = {};
    if (nearest)
        player = *nearest;
}

void CeilingHiderAI::OnTriggerEnter(Collider& other) {
    // Only its locator is a trigger of its own; whoever walks under it counts, living or not.
    if (!IsSpawned() || currentState != State::Hidden || other.Object().Tag() != kPlayerTag)
        return;
    LogDebug("CeilingHiderAI: Player detected in hidden state.");
    playerDetected = true;
    if (!player)
        player = other.Object();
}

// The states, each to its end.

Routine CeilingHiderAI::LookingForHideState() {
    LogDebug("State: LookingForHide");
    if (!EnsureAgentReference() || !SnapToMesh(kMeshReach)) {
        co_await Seconds(1);
        co_return;
    }
    ReleaseCurrentHidePoint();
    agent->stoppingDistance = 0;
    if (!TryChooseHidePoint()) {
        co_await Seconds(1);
        co_return;
    }
    MoveTo(hideArea);
    SetBool("Walk", true);
    PlayWalkSoundRPC(true);
    while (agent->IsEnabled() && agent->HasPath() && agent->RemainingDistance() > hideArrivalThreshold)
        co_await NextFrame();
    // Off the mesh on the way, it chooses again.
    if (!agent->IsEnabled())
        co_return;
    SetBool("Walk", false);
    PlayWalkSoundRPC(false);
    currentState = State::Hidden;
}

Routine CeilingHiderAI::HiddenState() {
    if (!EnsureAgentReference()) {
        currentState = State::LookingForHide;
        co_return;
    }
    agent->stoppingDistance = 0;
    LogDebug("State: Hidden");
    agent->SetEnabled(false);
    co_await TransitionToCeiling();
    if (currentState != State::Hidden)
        co_return;
    SetLocator(true);
    playerDetected = false;
    while (!playerDetected)
        co_await NextFrame();
    SetLocator(false);
    currentState = State::JumpingDown;
}

Routine CeilingHiderAI::TransitionToCeiling() {
    LogDebug("Transitioning to ceiling smoothly.");
    if (!currentHidePoint) {
        LogWarning("CeilingHiderAI: Missing hide point during ceiling transition. Looking for a new node.");
        currentState = State::LookingForHide;
        co_return;
    }
    const Vec3 from = Object().Position();
    const Vec3 to = currentHidePoint->Position();
    const Quat start = Object().Rotation();
    const Quat hanging = UpsideDown(start);
    for (float elapsed = 0; elapsed < kClimbSeconds; elapsed += Time().Delta()) {
        const float t = Clamp01(elapsed / kClimbSeconds);
        Object().SetPosition(Lerp(from, to, t));
        Object().SetRotation(Lerp(start, hanging, t));
        co_await NextFrame();
    }
    Object().SetPosition(to);
    Object().SetRotation(hanging);
}

Routine CeilingHiderAI::JumpingDownState() {
    LogDebug("State: JumpingDown");
    if (!EnsureAgentReference()) {
        currentState = State::LookingForHide;
        co_return;
    }
    agent->SetEnabled(true);
    co_await JumpDown();
    ReleaseCurrentHidePoint();
    currentState = State::Attack;
}

Routine CeilingHiderAI::JumpDown() {
    LogDebug("CeilingHiderAI: Jumping down from ceiling.");
    const Vec3 from = Object().Position();
    for (float elapsed = 0; elapsed < kDropSeconds; elapsed += Time().Delta()) {
        Object().SetPosition(Lerp(from, hideArea, Clamp01(elapsed / kDropSeconds)));
        co_await NextFrame();
    }
    Object().SetPosition(hideArea);
    Object().SetRotation(originalRotation);
}

Routine CeilingHiderAI::AttackState() {
    LogDebug("State: Attack");
    if (!EnsureAgentReference()) {
        currentState = State::LookingForHide;
        co_return;
    }
    SetBool("Walk", false);
    HoldAgent(true);
    if (strikeInherited) {
        strikeInherited = false;
    } else if (!IsAttackCoroutineRunning) {
        strike = StartRoutine(AttackPlayer());
        SetTrigger("Attack");
        PlayAttackSoundRPC(true);
    }
    while (IsAttackCoroutineRunning) {
        if (currentState != State::Attack) {
            HoldAgent(false);
            co_return;
        }
        co_await NextFrame();
    }
    // Whoever is only dying is no longer among its targets; one who has died sends it back up.
    if (player)
        if (const auto* status = player->GetInParents<PlayerMatchStatus>(); status && status->playerDead) {
            currentState = State::LookingForHide;
            player = {};
            HoldAgent(false);
            co_return;
        }
    for (float cooling = 0; cooling < attackCooldown; cooling += Time().Delta()) {
        if (currentState != State::Attack) {
            HoldAgent(false);
            co_return;
        }
        co_await NextFrame();
    }
    if (player && Distance(Object().Position(), player->Position()) <= attackRange)
        co_return; // still Attack: the machine strikes again
    HoldAgent(false);
    PlayWalkSoundRPC(true);
    currentState = State::Chase;
}

Routine CeilingHiderAI::AttackPlayer() {
    IsAttackCoroutineRunning = true;
    ActivateAttackColliderRPC(true);
    co_await Seconds(kStrikeSeconds);
    ActivateAttackColliderRPC(false);
    IsAttackCoroutineRunning = false;
}

Routine CeilingHiderAI::ChaseState() {
    LogDebug("State: Chase");
    if (!EnsureAgentReference() || !SnapToMesh(kMeshReach)) {
        currentState = State::LookingForHide;
        co_return;
    }
    agent->stoppingDistance = kChaseStoppingDistance;
    // Its legs go with the skitter that every chase after a strike is heard by.
    SetBool("Walk", true);
    while (true) {
        if (!player) {
            currentState = State::Idle;
            break;
        }
        if (!agent->IsEnabled() || !agent->IsOnMesh()) {
            currentState = State::LookingForHide;
            break;
        }
        const Vec3 target = player->Position();
        agent->SetDestination(target);
        CurrentDestination = Vec3{};
        if (Distance(Object().Position(), target) <= attackRange) {
            currentState = State::Attack;
            break;
        }
        if (Distance(target, hideArea) > detectionDistance) {
            LogInfo("CeilingHiderAI: Player too far from hide area. Returning to a new hiding spot.");
            currentState = State::LookingForHide;
            PlayWalkSoundRPC(false);
            break;
        }
        co_await NextFrame();
    }
    SetBool("Walk", false);
}

Routine CeilingHiderAI::IdleState() {
    LogDebug("State: Idle");
    co_await Seconds(Rng().Range(kIdleMin, kIdleMax));
    currentState = State::Patrol;
}

Routine CeilingHiderAI::PatrolState() {
    LogDebug("State: Patrol");
    if (!EnsureAgentReference() || !SnapToMesh(kMeshReach)) {
        currentState = State::LookingForHide;
        co_return;
    }
    // After a chase it would keep the chase's stopping distance, and never come within the arrival.
    agent->stoppingDistance = 0;
    const Vec3 scattered =
        hideArea + Vec3(Rng().Range(-patrolRange, patrolRange), 0, Rng().Range(-patrolRange, patrolRange));
    MoveTo(NearestNavPoint(scattered, patrolRange).value_or(scattered));
    SetBool("Walk", true);
    PlayWalkSoundRPC(true);
    while (agent->IsEnabled() && agent->HasPath() && agent->RemainingDistance() > kPatrolArrival)
        co_await NextFrame();
    if (!agent->IsEnabled()) {
        currentState = State::LookingForHide;
        co_return;
    }
    SetBool("Walk", false);
    PlayWalkSoundRPC(false);
    currentState = State::Idle;
}

// Hide points.

bool CeilingHiderAI::TryChooseHidePoint() {
    currentHidePoint = {};
    hideArea = Object().Position();
    const std::vector<SceneObject*> points = World().FindAllTagged(kHideTag);
    if (points.empty()) {
        LogWarning("CeilingHiderAI: No EnemyHideCeilling nodes found.");
        return false;
    }
    std::vector<SceneObject*> free;
    for (SceneObject* point : points) {
        const auto* node = point->Get<CeilingEnemyNode>();
        if (!node || !node->occupied)
            free.push_back(point);
    }
    if (free.empty()) {
        LogWarning("No available CeilingEnemyNodes! Choosing a random node.");
        free = points;
    }
    SceneObject& chosen = *Rng().Pick(free);
    Reserve(chosen);
    hideArea = FloorBelow(chosen.Position());
    return true;
}

void CeilingHiderAI::Reserve(SceneObject& hidePoint) {
    currentHidePoint = hidePoint;
    if (auto* node = hidePoint.Get<CeilingEnemyNode>())
        node->occupied = true;
}

void CeilingHiderAI::ReleaseCurrentHidePoint() {
    if (!currentHidePoint)
        return;
    if (auto* node = currentHidePoint->Get<CeilingEnemyNode>())
        node->occupied = false;
    currentHidePoint = {};
}

Vec3 CeilingHiderAI::FloorBelow(Vec3 point) const {
    // Scenery only: a player or an enemy below is not the floor.
    const QueryFilter floor{
        QueryFilter{}.layers.Without({kPlayerLayer, kEnemyLayer}), Triggers::Ignore, {&Object()}};
    const std::optional<RayHit> hit = Raycast(point, -kUp, kFloorRay, floor);
    return hit ? hit->point : point;
}

// The agent.

bool CeilingHiderAI::EnsureAgentReference() {
    if (!agent)
        agent = Object().Get<NavAgent>();
    if (agent)
        return true;
    LogWarning("CeilingHiderAI: the navigation agent component was not found.");
    return false;
}

void CeilingHiderAI::HoldAgent(bool stopped) {
    if (agent)
        agent->isStopped = stopped;
}

void CeilingHiderAI::SetLocator(bool on) {
    if (playerLocatorCollider)
        playerLocatorCollider->SetEnabled(on);
}

// What every peer sees and hears.

void CeilingHiderAI::PlayWalkSound(bool play) {
    LogDebug("Walk Sound RPC CALLED");
    if (!walkAudioSource)
        return;
    if (!play)
        walkAudioSource->Stop();
    else if (walkClip)
        walkAudioSource->Play(walkClip, true);
}

void CeilingHiderAI::PlayAttackSound(bool play) {
    if (!attackAudioSource)
        return;
    if (!play)
        attackAudioSource->Stop();
    else if (attackClip)
        attackAudioSource->Play(attackClip);
}

} // namespace drennholt
