#include "game/enemies/SkinStealerAI.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Queries.h"
#include "engine/scene/Device.h"
#include "game/player/FirstPersonController.h"
#include "game/player/Layers.h"

#include <algorithm>

namespace drennholt {

namespace {

using State = SkinStealerAI::State;

constexpr float kShortDirection = 1e-5f;
constexpr float kNoAngle = 1e-15f;
constexpr float kBlend = 0.15f;
/// A state shows only once it has lasted this long, so that the one-tick turns between holding on, dragging
/// and chasing do not jerk the body about.
constexpr double kSettleSeconds = 0.1;

/// The direction from `from` to `to`, or zero when they nearly meet.
Vec3 DirectionTo(Vec3 from, Vec3 to) {
    const Vec3 offset = to - from;
    const float length = Length(offset);
    return length < kShortDirection ? Vec3{} : offset / length;
}

/// Between two directions, 0 when either has no length to speak of.
float AngleBetween(Vec3 a, Vec3 b) {
    return Length(a) * Length(b) < kNoAngle ? 0 : Angle(a, b);
}

/// It holds on, and drags what it caught: the grip is out for both.
bool Grips(State state) {
    return state == State::Attacking || state == State::CarryingBody;
}

std::string_view ClipOf(State state) {
    switch (state) {
    case State::Evading:
    case State::Chasing: return "run";
    case State::Attacking:
    case State::KillAnimation: return "grab";
    case State::CarryingBody: return "carry";
    case State::Searching:
    case State::Stunned: break;
    }
    return "walk";
}

SkinStealerAI::Sound LoopOf(State state) {
    switch (state) {
    case State::Evading:
    case State::Chasing: return SkinStealerAI::RunSteps;
    case State::Attacking:
    case State::KillAnimation: return SkinStealerAI::Grip;
    default: return SkinStealerAI::Voice;
    }
}

} // namespace

// Set-up, on every peer

void SkinStealerAI::OnEnemySpawned() {
    // Each peer chooses for itself; only the holder's state reaches the others.
    if (HasStateAuthority())
        currentState = State::Searching;
    allAINodes = Waypoints();
    ChooseTarget();
    if (currentTargetPlayer && HasStateAuthority())
        currentState = State::Chasing;
    GoToNextPatrolPoint();
}

void SkinStealerAI::ChooseTarget() {
    // The nearest employee, whatever their health; the first of equals.
    const Vec3 from = Object().Position();
    float best = kInfinity;
    for (FirstPersonController* player : World().FindAll<FirstPersonController>()) {
        const float distance = LengthSquared(player->Object().Position() - from);
        if (distance < best) {
            best = distance;
            currentTargetPlayer = player->Object();
        }
    }
}

void SkinStealerAI::GoToNextPatrolPoint() {
    if (patrolPoints.empty())
        return;
    currentPatrolIndex %= static_cast<int>(patrolPoints.size());
    const Ref<SceneObject>& point = patrolPoints[currentPatrolIndex];
    currentPatrolIndex = (currentPatrolIndex + 1) % static_cast<int>(patrolPoints.size());
    if (point && Decides())
        MoveTo(point->Position());
}

void SkinStealerAI::ClearInheritedAttack() {
    // The hold and the drag were the old holder's; this one takes the hunt up where its quarry stands.
    if (Grips(currentState))
        currentState = currentTargetPlayer ? State::Chasing : State::Searching;
}

// The tick, on the holder

void SkinStealerAI::OnNetworkTick() {
    if (!Decides())
        return;
    std::erase_if(killSequences, [](const RoutineHandle& sequence) { return !sequence.IsRunning(); });
    const double now = Time().Now();
    if (now - lastVisibilityCheckTime > visibilityCheckCooldown) {
        CheckVisibility();
        lastVisibilityCheckTime = now;
    }
    switch (currentState.Get()) {
    case State::Searching: SearchingStep(); break;
    case State::Evading: EvadingStep(); break;
    case State::Chasing: ChasingStep(); break;
    case State::Attacking: AttackingStep(); break;
    case State::CarryingBody: CarryingBodyStep(); break;
    case State::Stunned:
    case State::KillAnimation: break;
    }
    SyncGrip();
}

void SkinStealerAI::CheckVisibility() {
    if (!currentTargetPlayer)
        return;
    currentState = TargetLooksAtMe() ? State::Evading : State::Chasing;
}

bool SkinStealerAI::TargetLooksAtMe() const {
    if (!currentTargetPlayer)
        return false;
    const Vec3 feet = currentTargetPlayer->Position();
    const Vec3 aim = raycastLocation ? raycastLocation->Position() : Object().Position();
    const Vec3 toward = DirectionTo(feet, aim);
    if (AngleBetween(currentTargetPlayer->Forward(), toward) > fieldOfViewAngle)
        return false;
    const std::optional<RayHit> hit = Raycast(feet + kUp * kEyeHeight, toward);
    return hit && hit->collider->Object().GetLayer() == kEnemyLayer;
}

bool SkinStealerAI::TargetSees(const SceneObject& waypoint) const {
    if (!currentTargetPlayer)
        return false;
    const Vec3 feet = currentTargetPlayer->Position();
    const Vec3 toward = DirectionTo(feet, waypoint.Position());
    if (AngleBetween(currentTargetPlayer->Forward(), toward) > fieldOfViewAngle)
        return false;
    const std::optional<RayHit> hit = Raycast(feet + kUp * kEyeHeight, toward);
    return hit && &hit->collider->Object() == &waypoint;
}

SceneObject* SkinStealerAI::SafestWaypoint() const {
    SceneObject* safest = nullptr;
    float farthest = 0;
    for (const Ref<SceneObject>& node : allAINodes) {
        if (!node || TargetSees(*node))
            continue;
        const float distance = Distance(node->Position(), Object().Position());
        if (distance > farthest) {
            farthest = distance;
            safest = node.Get();
        }
    }
    return safest;
}

// The states' steps

void SkinStealerAI::SearchingStep() {
    if (!agent)
        return;
    agent->speed = walkSpeed;
    if (agent->RemainingDistance() < kArrival)
        GoToNextPatrolPoint();
}

void SkinStealerAI::EvadingStep() {
    if (SceneObject* safest = SafestWaypoint(); safest && agent) {
        agent->speed = walkSpeed;
        MoveTo(safest->Position());
    }
    // One tick toward it: the next chase step turns it back on its quarry.
    currentState = State::Chasing;
}

void SkinStealerAI::ChasingStep() {
    if (!currentTargetPlayer || !agent)
        return;
    agent->speed = chaseSpeed;
    const Vec3 quarry = currentTargetPlayer->Position();
    MoveTo(quarry);
    if (Distance(Object().Position(), quarry) <= attackRange)
        currentState = State::Attacking;
}

void SkinStealerAI::AttackingStep() {
    // Out of reach it waits for the next look to send it on.
    if (currentTargetPlayer && Distance(Object().Position(), currentTargetPlayer->Position()) <= attackRange)
        killSequences.push_back(StartRoutine(KillSequence()));
}

void SkinStealerAI::CarryingBodyStep() {
    // Without a waypoint there is nowhere to drag it to.
    if (allAINodes.empty()) {
        currentState = State::Searching;
        return;
    }
    if (agent)
        agent->speed = walkSpeed * 0.5f;
    const Ref<SceneObject>& spot = allAINodes[Rng().Range(0, static_cast<int>(allAINodes.size()))];
    if (!spot)
        return;
    MoveTo(spot->Position());
    if (Distance(Object().Position(), spot->Position()) <= kArrival)
        currentState = State::Searching;
}

Routine SkinStealerAI::KillSequence() {
    co_await Seconds(kKillSeconds);
    if (Decides())
        currentState = State::CarryingBody;
}

void SkinStealerAI::StopKillSequences() {
    for (const RoutineHandle& sequence : killSequences)
        sequence.Stop();
    killSequences.clear();
}

int SkinStealerAI::KillSequencesRunning() const {
    return static_cast<int>(std::ranges::count_if(killSequences, &RoutineHandle::IsRunning));
}

void SkinStealerAI::SyncGrip() {
    const bool wanted = Grips(currentState);
    if (attackCollider && IsAttackColliderActive() != wanted)
        ActivateAttackColliderRPC(wanted);
}

// What every peer sees and hears

void SkinStealerAI::OnFrame() {
    if (IsSpawned())
        Present();
}

void SkinStealerAI::Present() {
    const State state = currentState;
    const double now = Time().Now();
    if (state != latest) {
        latest = state;
        latestSince = now;
    }
    if (presented == state || (presented && now - latestSince < kSettleSeconds))
        return;
    presented = state;
    if (animator && !animator->IsIn(ClipOf(state)))
        animator->Play(ClipOf(state), kBlend);
    const Sound loop = LoopOf(state);
    if (audioSource && loop < static_cast<int>(sounds.size()) && sounds[loop] &&
        !audioSource->IsPlaying(sounds[loop]))
        audioSource->Play(sounds[loop], true);
}

void SkinStealerAI::OnDisable() {
    StopKillSequences();
    if (audioSource)
        audioSource->Stop();
    presented.reset();
}

void SkinStealerAI::OnDespawned() {
    StopKillSequences();
    if (audioSource)
        audioSource->Stop();
}

} // namespace drennholt
