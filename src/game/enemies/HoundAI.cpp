/*
 * Runs a territorial hound as a state machine on the peer that decides for it. Each frame looks
 * for players, frees the hound if it is stuck, then steps the current state; a change of state
 * goes through one entry routine that sets gait, animation and sound. Movement passes through one
 * function that puts the goal on the navigation mesh and checks the path before the agent gets it.
 * A bite is a timed routine that hands back to chase or return, and damage comes in by RPC and can
 * start a chase or end in death. A home must be chosen first, since the territory and leash tests
 * fail without one.
 */
#include "game/enemies/HoundAI.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/RangeSensor.h"
#include "engine/physics/Queries.h"
#include "game/player/Tags.h"
#include "net/session/NetworkAnimator.h"
#include "net/session/NetworkRunner.h"

#include <algorithm>

namespace drennholt {

namespace {

/// A player just outside the territory is still worth barking at.
constexpr float kDetectionMargin = 2;
constexpr float kWalkTurnSpeed = 240;
constexpr float kRunTurnSpeed = 720;
constexpr float kBodyTurnSpeed = 540;
/// How close to a patrol point, or home, counts as there, beyond the stopping distance.
constexpr float kPatrolArrival = 0.15f;
constexpr float kHomeArrival = 0.2f;
/// Beyond the stopping distance, how far it must have to go to count as walking.
constexpr float kStuckSlack = 0.5f;
constexpr int kRandomPatrolTries = 8;
/// The line of a bite: from its chest to the target's.
constexpr float kEyeHeight = 0.45f;
constexpr float kTargetHeight = 0.8f;

// The zero vector stands for "no destination", as `StopAgent` writes it. The tolerance is tiny:
// only a point within about 0.00001 of the origin is taken for it.
bool IsStopped(Vec3 destination) {
    return LengthSquared(destination) < 1e-10f;
}

/// Both ends on the mesh, and a whole path between them.
bool CompletePathBetween(Vec3 from, Vec3 to, float radius) {
    const std::optional<Vec3> start = NearestNavPoint(from, radius);
    const std::optional<Vec3> end = NearestNavPoint(to, radius);
    return start && end && FindNavPath(*start, *end).IsComplete();
}

} // namespace

// Set-up and authority

void HoundAI::OnEnemySpawned() {
    spawned = true;
    sampleRadius = navMeshSampleRadius;
    if (!networkAnimator)
        networkAnimator = Object().Get<NetworkAnimator>();
    // The dead flag is networked, so a peer that spawns the hound after its death shows the right
    // pose at once.
    SetBool("Dead", isDead);
}

void HoundAI::Begin() {
    isDead = false;
    SetBool("Dead", false);
    currentHealth = maxHealth;
    attackCoroutineRunning = false;
    networkedHasHomePosition = false;
    hasHomeLocally = false;
    DropTarget();
    SelectHomeArea();
    // `Enter` is called directly because the state may already be Idle, and `ChangeState` would
    // then skip the entry actions.
    Enter(State::Idle);
}

void HoundAI::ClearInheritedAttack() {
    if (isDead)
        return;
    // The flag is networked, but the routine that lowers it runs on one peer. Left true with no
    // routine behind it, it would hold `StepAttacking` in place and make `StartAttack` refuse
    // every bite.
    attackCoroutineRunning = false;
}

void HoundAI::Resume() {
    if (isDead) {
        StopAgent();
        return;
    }
    if (networkedHasHomePosition) {
        homePosition = networkedHomePosition;
        hasHomeLocally = true;
    } else {
        SelectHomeArea();
    }
    // The kit has put the agent back on the mesh and sent it on; the hound's own stopping distance and its
    // demand for a whole path come back with its own lookup.
    const Vec3 going = currentDestination;
    if (!IsStopped(going)) {
        // The stopping distance is not networked, so it is worked out again from the state: 1.8
        // for a hunt and 2 otherwise, by default.
        const bool hunting = currentState == State::Chase || currentState == State::Attacking;
        TrySetDestination(going, hunting ? attackStoppingDistance : patrolStoppingDistance, true);
    }
    ResetStuckTracking();
    // Whom it hunted was known only to the old holder. It starts with nobody and goes on from its state: a
    // bark or a chase without a target ends at its next step, and it finds its prey again only by sight.
    DropTarget();
}

void HoundAI::OnDisable() {
    StopAttackSequence();
    StopLocalAudio();
}

void HoundAI::OnDespawned() {
    spawned = false;
    StopAttackSequence();
    StopLocalAudio();
}

// The frame

void HoundAI::OnFrame() {
    if (!spawned || !Decides() || isDead)
        return;
    // Both calls can change the state, so they come before the timer and the switch: a player seen
    // while idling is already barked at in this same frame.
    DetectPlayers();
    RecoverWhenStuck();
    stateTimer += Time().Delta();
    switch (currentState.Get()) {
    case State::Idle:
        if (stateTimer >= stateDuration)
            ChangeState(State::Patrol);
        break;
    case State::Patrol: StepPatrol(); break;
    case State::Barking: StepBarking(); break;
    case State::Chase: StepChase(); break;
    case State::Attacking: StepAttacking(); break;
    case State::Return: StepReturn(); break;
    case State::Dead: break;
    }
}

void HoundAI::ChangeState(State next) {
    if (currentState != next || next == State::Attacking)
        Enter(next);
}

void HoundAI::Enter(State next) {
    currentState = next;
    // The shared timers are cleared before the entry actions. A zero `repathTimer` makes the first
    // step of a chase look for a path at once.
    stateTimer = 0;
    repathTimer = 0;
    waitingAtPatrolPoint = false;
    ResetStuckTracking();
    switch (next) {
    case State::Idle:
        StopAgent();
        SetBools(true, false, false);
        PlayAudio(idleClip, true);
        stateDuration = Rng().Range(idleMinTime, idleMaxTime);
        break;
    case State::Patrol:
        ApplyGait(walkSpeed, patrolAcceleration, kWalkTurnSpeed, patrolStoppingDistance);
        SetBools(false, true, false);
        PlayAudio(walkClip, true);
        stateDuration = 0;
        // This comes last because it may fail and enter Idle from within, and Idle's bools, sound
        // and duration must then be the ones that stay.
        ChoosePatrolDestination();
        break;
    case State::Barking:
        StopAgent();
        SetBools(false, false, false);
        PlayAudio(barkClip, true);
        FireTrigger("Bark");
        break;
    case State::Chase:
        ApplyGait(runSpeed, chaseAcceleration, kRunTurnSpeed, attackStoppingDistance);
        SetBools(false, false, true);
        PlayAudio(runClip, true);
        break;
    case State::Attacking:
        StopAgent();
        SetBools(false, false, false);
        PlayAudio(attackClip, false);
        // The bite may be refused while the cooldown still runs. Nothing is then running, and the
        // next `StepAttacking` goes back to the chase or home.
        StartAttack();
        break;
    case State::Return:
        ApplyGait(walkSpeed, patrolAcceleration, kWalkTurnSpeed, patrolStoppingDistance);
        SetBools(false, true, false);
        PlayAudio(walkClip, true);
        DropTarget();
        // If there is no whole path home, it heads for a patrol point with the state still at
        // Return, and arriving there ends the return just the same.
        if (!TrySetDestination(homePosition, patrolStoppingDistance, true))
            ChoosePatrolDestination();
        break;
    case State::Dead:
        StopAgent();
        SetBools(false, false, false);
        StopAudio();
        break;
    }
}

void HoundAI::StepPatrol() {
    if (!AgentReady())
        return;
    // While it waits the agent has no path, which the test below takes for arrival. Without this
    // early return the wait would start anew each frame.
    if (waitingAtPatrolPoint) {
        patrolWaitTimer -= Time().Delta();
        if (patrolWaitTimer <= 0) {
            // The walk is set before the choice, because a failed choice enters Idle, which sets
            // bools of its own.
            SetBools(false, true, false);
            ChoosePatrolDestination();
        }
        return;
    }
    // Having no path counts as arrival too, so a lost path leads to a pause and a new point. With
    // the defaults it has arrived at 2 + 0.15 = 2.15 or less.
    if (!agent->HasPath() || agent->RemainingDistance() <=
                                 std::max(agent->stoppingDistance, patrolStoppingDistance) + kPatrolArrival) {
        // It pauses with its nose down; the pad of its feet is still heard.
        waitingAtPatrolPoint = true;
        patrolWaitTimer = Rng().Range(patrolWaitMinTime, patrolWaitMaxTime);
        StopAgent();
        SetBools(true, false, false);
    }
}

void HoundAI::StepBarking() {
    // The margin is the same as for detection, so a player spotted just outside the territory does
    // not end the bark at once: by default, 22 from home is still near enough.
    if (!targetPlayer || !IsAliveTarget(*targetPlayer) || !InTerritory(kDetectionMargin)) {
        DropTarget();
        ChangeState(State::Patrol);
        return;
    }
    TurnToward(targetPlayer->Position());
    if (stateTimer >= barkingDuration) {
        lastKnownTargetPosition = targetPlayer->Position();
        // `DetectPlayers` sets the target without touching this timer, so time left over from an
        // earlier hunt is cleared before the chase.
        lostTargetTimer = 0;
        ChangeState(State::Chase);
    }
}

void HoundAI::StepChase() {
    // A target that is dead, gone or beyond the leash ends the hunt at once; the grace time below
    // is for one that is merely out of sight.
    if (!HuntGoesOn()) {
        DropTarget();
        ChangeState(State::Return);
        return;
    }
    SceneObject* nearest = nullptr;
    float nearestSquared = kInfinity;
    if (sensor)
        for (SceneObject* player : SeenPlayers(*sensor)) {
            // Players beyond the leash are passed over, so the hound may switch to a nearer one
            // inside it but is not drawn out by one outside.
            if (!InLeashAt(player->Position()))
                continue;
            const float squared = LengthSquared(player->Position() - Object().Position());
            if (squared < nearestSquared) {
                nearest = player;
                nearestSquared = squared;
            }
        }
    if (nearest) {
        SetTarget(*nearest);
    } else {
        // The timer grows while the sensor shows nobody within the leash, and `SetTarget` clears
        // it on the next sighting. Until it reaches 3 seconds, by default, the hound still runs
        // for the target's present position.
        lostTargetTimer += Time().Delta();
        if (lostTargetTimer >= loseTargetAfter) {
            DropTarget();
            ChangeState(State::Return);
            return;
        }
    }

    // The target is still set here, since `HuntGoesOn` held above and the loop can only replace
    // it. By default it stops at 1.8, inside the bite range of 2.
    if (Length(targetPlayer->Position() - Object().Position()) <= attackRange && !IsLineBlocked()) {
        ChangeState(State::Attacking);
        return;
    }
    repathTimer -= Time().Delta();
    if (repathTimer > 0)
        return;
    repathTimer = repathInterval;
    // Near enough to stop, with the end of a wall or a post between them, it would stand there and never
    // bite: it comes all the way round whatever is in the way.
    const float stopping = IsLineBlocked() ? 0 : attackStoppingDistance;
    // A whole path to the target is tried first, then even a partial one towards its last known
    // position. Only when both fail is the hunt given up.
    if (!TrySetDestination(targetPlayer->Position(), stopping, true) &&
        !TrySetDestination(lastKnownTargetPosition, stopping, false)) {
        DropTarget();
        ChangeState(State::Return);
    }
}

void HoundAI::StepAttacking() {
    TurnToward(targetPlayer ? targetPlayer->Position() : lastKnownTargetPosition);
    // A finished bite changes the state by itself. What gets past this line is a bite that was
    // refused or stopped, which would otherwise leave the hound standing in Attacking.
    if (attackCoroutineRunning || attackSequence.IsRunning())
        return;
    ChaseOrReturn();
}

void HoundAI::StepReturn() {
    if (!AgentReady())
        return;
    if (!hasHomeLocally)
        SelectHomeArea();
    // A missing path counts as being home, so a hound that has lost its way takes up its patrol
    // rather than waiting in Return.
    if (!agent->HasPath() || agent->RemainingDistance() <=
                                 std::max(agent->stoppingDistance, patrolStoppingDistance) + kHomeArrival)
        ChangeState(State::Patrol);
}

// Sight and territory

void HoundAI::DetectPlayers() {
    const State state = currentState;
    // While barking, chasing or biting it already has a target, and this search must not replace
    // it or start the bark again.
    if (!sensor || (state != State::Idle && state != State::Patrol && state != State::Return))
        return;
    SceneObject* nearest = nullptr;
    float nearestSquared = kInfinity;
    for (SceneObject* player : SeenPlayers(*sensor)) {
        if (!InTerritoryAt(player->Position(), kDetectionMargin))
            continue;
        const float squared = LengthSquared(player->Position() - Object().Position());
        if (squared < nearestSquared) {
            nearest = player;
            nearestSquared = squared;
        }
    }
    if (!nearest)
        return;
    targetPlayer = *nearest;
    lastKnownTargetPosition = nearest->Position();
    ChangeState(State::Barking);
}

bool HoundAI::InTerritoryAt(Vec3 point, float margin) const {
    const float radius = territoryRadius + margin;
    return hasHomeLocally && LengthSquared(point - homePosition) <= radius * radius;
}

bool HoundAI::InLeashAt(Vec3 point) const {
    // The larger radius is used, so a leash set to 10 around a territory of 20 still reaches 20.
    const float radius = std::max(chaseLeashRadius, territoryRadius);
    return hasHomeLocally && LengthSquared(point - homePosition) <= radius * radius;
}

bool HoundAI::InTerritory(float margin) const {
    return targetPlayer && InTerritoryAt(targetPlayer->Position(), margin);
}

bool HoundAI::InLeash() const {
    return targetPlayer && InLeashAt(targetPlayer->Position());
}

bool HoundAI::HuntGoesOn() const {
    return targetPlayer && IsAliveTarget(*targetPlayer) && InLeash();
}

void HoundAI::SetTarget(SceneObject& player) {
    targetPlayer = player;
    lastKnownTargetPosition = player.Position();
    lostTargetTimer = 0;
}

void HoundAI::ChaseOrReturn() {
    if (HuntGoesOn()) {
        ChangeState(State::Chase);
        return;
    }
    DropTarget();
    ChangeState(State::Return);
}

bool HoundAI::IsLineBlocked() const {
    // With no target the line counts as blocked, so no bite can start.
    if (!targetPlayer)
        return true;
    const Vec3 from = Object().Position() + kUp * kEyeHeight;
    const Vec3 to = targetPlayer->Position() + kUp * kTargetHeight;
    if (Length(to - from) <= 0.01f)
        return false;
    // The hound and its target are left out of the cast, or their own colliders would block the
    // line between them.
    return Linecast(from, to, QueryFilter::Solids({&Object(), targetPlayer.Get()})).has_value();
}

void HoundAI::TurnToward(Vec3 point) {
    const Vec3 flat = Horizontal(point - Object().Position());
    // A point straight above or below gives no direction to face, so the rotation stays as it is.
    if (LengthSquared(flat) <= 0.001f)
        return;
    Object().SetRotation(
        RotateTowards(Object().Rotation(), LookRotation(flat), Time().Delta() * kBodyTurnSpeed));
}

// Moving

bool HoundAI::AgentReady() {
    if (!agent)
        return false;
    // Asking has side effects: a disabled agent is switched on, and one off the mesh is snapped
    // back to it. False means that there is no agent or that the snap failed.
    if (!agent->IsEnabled())
        agent->SetEnabled(true);
    if (agent->IsOnMesh())
        return true;
    return SnapToMesh();
}

bool HoundAI::TrySetDestination(Vec3 point, float stoppingDistance, bool completePath) {
    if (!AgentReady())
        return false;
    // The goal is moved to the nearest mesh point within the sample radius, and it is this point,
    // not the one asked for, that is stored as the destination.
    const std::optional<Vec3> onMesh = NearestNavPoint(point, navMeshSampleRadius);
    if (!onMesh)
        return false;
    path = agent->FindPath(*onMesh);
    if (!path.IsValid() || (completePath && !path.IsComplete()))
        return false;
    // The agent's stop flag and stopping distance are touched only once the path has passed its
    // checks, so a goal rejected above leaves them as they were.
    agent->isStopped = false;
    agent->stoppingDistance = stoppingDistance;
    if (!agent->SetPath(path))
        return false;
    currentDestination = *onMesh;
    ResetStuckTracking();
    return true;
}

void HoundAI::StopAgent() {
    if (!agent || !agent->IsEnabled() || !agent->IsOnMesh())
        return;
    agent->ResetPath();
    agent->isStopped = true;
    // Zero tells `Resume` that there is no journey to take up again.
    currentDestination = Vec3{};
}

void HoundAI::ApplyGait(float speed, float acceleration, float angularSpeed, float stoppingDistance) {
    if (!AgentReady())
        return;
    // This lifts the stop that `StopAgent` leaves behind; the path itself comes from a later
    // `TrySetDestination`.
    agent->isStopped = false;
    agent->speed = speed;
    agent->acceleration = acceleration;
    agent->angularSpeed = angularSpeed;
    agent->stoppingDistance = stoppingDistance;
}

bool HoundAI::ChoosePatrolDestination() {
    if (!AgentReady())
        return false;
    if (territoryNodes.empty())
        SelectHomeArea();
    const int count = static_cast<int>(territoryNodes.size());
    bool chosen = false;
    // There are at most as many tries as nodes, though a random step can come back to one already
    // tried. From index 3 of 5, a step of 4 gives 7 % 5 = 2. With no nodes the loop is skipped,
    // which also keeps the modulo from dividing by zero.
    for (int attempt = 0; attempt < count && !chosen; ++attempt) {
        // Never the same node twice running, when there is another.
        const int step = count < 3 ? 1 : Rng().Range(1, count);
        patrolIndex = (patrolIndex + step) % count;
        if (const Ref<SceneObject>& node = territoryNodes[patrolIndex])
            chosen = TrySetDestination(node->Position(), patrolStoppingDistance, true);
    }
    // When no node can be reached, random points in the territory's circle around home are tried,
    // at home's height and again only with a whole path.
    for (int attempt = 0; attempt < kRandomPatrolTries && !chosen; ++attempt) {
        const Vec2 offset = Rng().InsideUnitCircle() * territoryRadius;
        chosen = TrySetDestination(homePosition + Vec3(offset.x, 0, offset.y), patrolStoppingDistance, true);
    }
    // Idle serves as the pause before another try: when its time runs out, `OnFrame` enters Patrol
    // and the choice is made again.
    if (!chosen) {
        ChangeState(State::Idle);
        return false;
    }
    waitingAtPatrolPoint = false;
    return true;
}

void HoundAI::SelectHomeArea() {
    homeNode = {};
    territoryNodes.clear();
    const Vec3 spawnPoint =
        NearestNavPoint(Object().Position(), navMeshSampleRadius).value_or(Object().Position());
    const std::vector<Ref<SceneObject>> waypoints = Waypoints();

    // The spawn point stays the home when no waypoint can be reached by a whole path.
    homePosition = spawnPoint;
    float nearestSquared = kInfinity;
    for (const Ref<SceneObject>& node : waypoints) {
        const std::optional<Vec3> onMesh = NearestNavPoint(node->Position(), navMeshSampleRadius);
        if (!onMesh || !CompletePathBetween(spawnPoint, *onMesh, navMeshSampleRadius))
            continue;
        // Nearest is meant in a straight line; the path only has to be complete, however long it
        // is.
        const float squared = LengthSquared(*onMesh - spawnPoint);
        if (squared < nearestSquared) {
            nearestSquared = squared;
            homeNode = node;
            homePosition = *onMesh;
        }
    }
    hasHomeLocally = true;
    // Home is published so that a peer taking over the hound can go on from it in `Resume`.
    networkedHomePosition = homePosition;
    networkedHasHomePosition = true;

    struct Candidate {
        Ref<SceneObject> node;
        float squared;
    };
    std::vector<Candidate> candidates;
    for (const Ref<SceneObject>& node : waypoints) {
        const float squared = LengthSquared(node->Position() - homePosition);
        // The radius is measured from home, not from the spawn point: with 20, a node 15 away
        // passes (225 against 400) and one 21 away does not (441).
        if (squared <= territoryRadius * territoryRadius &&
            CompletePathBetween(homePosition, node->Position(), navMeshSampleRadius))
            candidates.push_back({node, squared});
    }
    // Sorting puts the nodes nearest home first, so the limit below cuts off the far ones. Equally
    // distant nodes keep the order in which `Waypoints` gave them.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.squared < b.squared; });
    // The count is raised to at least 1 before the cast, because a negative one would turn into a
    // huge unsigned limit.
    const std::size_t most = static_cast<std::size_t>(std::max(territoryNodeCount, 1));
    for (const Candidate& candidate : candidates)
        if (territoryNodes.size() < most)
            territoryNodes.push_back(candidate.node);
    // If the circle took in no node, the home node alone is patrolled. Without even that the list
    // stays empty, and patrols use random points.
    if (territoryNodes.empty() && homeNode)
        territoryNodes.push_back(homeNode);
}

void HoundAI::ResetStuckTracking() {
    stuckTimer = 0;
    stuckCheckTimer = stuckCheckInterval;
    lastStuckCheckPosition = Object().Position();
}

void HoundAI::RecoverWhenStuck() {
    const State state = currentState;
    const bool moves = state == State::Patrol || state == State::Chase || state == State::Return;
    // Time spent standing in the other states, or off the mesh, must not count as being stuck, so
    // tracking starts afresh.
    if (!moves || !agent || !agent->IsEnabled() || !agent->IsOnMesh()) {
        ResetStuckTracking();
        return;
    }
    stuckCheckTimer -= Time().Delta();
    if (stuckCheckTimer <= 0) {
        stuckCheckTimer = stuckCheckInterval;
        const Vec3 here = Object().Position();
        // Standing still counts only when the agent has a path, is not stopped and has well over
        // its stopping distance left to go.
        const bool shouldMove = agent->HasPath() && !agent->isStopped &&
                                agent->RemainingDistance() > agent->stoppingDistance + kStuckSlack;
        // Each failed check adds the whole interval, and one with enough movement clears the sum.
        // By default five in a row, 5 × 0.25 = 1.25 seconds, reach the timeout.
        if (shouldMove && Length(here - lastStuckCheckPosition) <= stuckMoveThreshold)
            stuckTimer += stuckCheckInterval;
        else
            stuckTimer = 0;
        lastStuckCheckPosition = here;
    }
    if (stuckTimer < stuckTimeout)
        return;

    stuckTimer = 0;
    stuckCheckTimer = stuckCheckInterval;
    if (!SnapToMesh()) {
        ChangeState(State::Idle);
        return;
    }
    // The old path led to where it got stuck, so it is dropped and each state plans anew: a chase
    // to its target, a return to home, a patrol to another point.
    agent->ResetPath();
    if (state == State::Chase) {
        if (!HuntGoesOn() || !TrySetDestination(targetPlayer->Position(), attackStoppingDistance, true)) {
            DropTarget();
            ChangeState(State::Return);
        }
    } else if (state == State::Return) {
        if (!TrySetDestination(homePosition, patrolStoppingDistance, true))
            ChangeState(State::Patrol);
    } else {
        ChoosePatrolDestination();
    }
}

// Biting

void HoundAI::StartAttack() {
    if (attackCoroutineRunning || attackSequence.IsRunning())
        return;
    // The cooldown runs from the start of the last bite. The initial -999 lets the first one
    // through at once.
    if (Time().Now() - lastAttackTime < attackCooldown)
        return;
    attackSequence = StartRoutine(AttackSequence());
}

Routine HoundAI::AttackSequence() {
    attackCoroutineRunning = true;
    lastAttackTime = Time().Now();
    TurnToward(targetPlayer ? targetPlayer->Position() : lastKnownTargetPosition);
    RPC_PlayAttackAnimation();
    if (attackWindupTime > 0)
        co_await Seconds(attackWindupTime);
    // The collider is live only between these two calls, after the wind-up; the routine that is
    // stopped in between relies on `StopAttackSequence` to switch it off.
    ActivateAttackColliderRPC(true);
    co_await Seconds(attackActiveTime);
    ActivateAttackColliderRPC(false);
    // By default this rest is 1.2 - 0.45 = 0.75 seconds. With the wind-up the whole bite takes
    // 1.35, so the cooldown is over when it ends. An active time longer than the cooldown gives no
    // rest rather than a negative one.
    co_await Seconds(std::max(attackCooldown - attackActiveTime, 0.0f));
    attackCoroutineRunning = false;
    if (isDead)
        co_return;
    ChaseOrReturn();
}

void HoundAI::StopAttackSequence() {
    attackSequence.Stop();
    // Disabling and despawning bring peers without authority here too, and the networked flag is
    // left to the one that holds it.
    if (HasStateAuthority())
        attackCoroutineRunning = false;
    if (attackCollider)
        attackCollider->SetActive(false);
}

// Damage

void HoundAI::TakeDamage(float damage, SceneObject* attacker, Vec3 hitPoint, Vec3 hitDirection) {
    const std::optional<float> checked = CheckedDamage(damage);
    if (!checked || *checked <= 0 || isDead)
        return;
    // The hit is sent to the state authority, which alone changes health. The attacker goes along
    // as a player id, since a scene pointer means nothing on another peer.
    RPC_TakeDamage(*checked, hitPoint, hitDirection, AttackerIdOf(attacker));
}

void HoundAI::ApplyDamage(float wireDamage, Vec3 /*hitPoint*/, Vec3 /*hitDirection*/,
                          PlayerId attackerPlayerId) {
    // The value has come over the network and the hound may have died in the meantime, so both are
    // tested again here.
    const std::optional<float> checked = CheckedDamage(wireDamage);
    if (!checked)
        return;
    const float damage = *checked;
    if (damage <= 0 || isDead)
        return;
    currentHealth = std::max(currentHealth - damage, 0.0f);
    // This goes out before the death test, so the killing hit is seen and heard as well.
    RPC_PlayTakeDamage();
    if (currentHealth <= 0) {
        Die();
        return;
    }
    // It turns on whoever hurt it, wherever they stand; the next step of the chase sends it home when
    // they are beyond the leash.
    SceneObject* attacker = PlayerObjectOf(attackerPlayerId);
    if (!attacker || !IsAliveTarget(*attacker))
        return;
    SetTarget(*attacker);
    // A hit skips the bark and starts the chase directly, even from Idle or Return.
    ChangeState(State::Chase);
}

void HoundAI::Die() {
    if (isDead)
        return;
    // The flag goes up first: it stops the frame logic and turns away further damage and a second
    // call.
    isDead = true;
    currentState = State::Dead;
    currentHealth = 0;
    StopAttackSequence();
    StopAgent();
    StopAudio();
    RPC_SetDead();
}

// What every peer sees and hears

void HoundAI::SetBools(bool idle, bool walk, bool run) {
    SetBool("Idle", idle);
    SetBool("Walk", walk);
    SetBool("Run", run);
}

void HoundAI::SetBool(std::string_view name, bool value) {
    // A parameter the animator lacks is passed over, so a model need not have all of them.
    if (animator && animator->Has(name, Animator::Kind::Bool))
        animator->SetBool(name, value);
}

void HoundAI::FireTrigger(std::string_view name) {
    if (!animator || !animator->Has(name, Animator::Kind::Trigger))
        return;
    // The network animator is preferred because it carries the trigger to the other peers; without
    // one, only this peer shows it.
    if (networkAnimator)
        networkAnimator->SetTrigger(name);
    else
        animator->SetTrigger(name);
}

void HoundAI::FireTriggerHere(std::string_view name) {
    if (animator && animator->Has(name, Animator::Kind::Trigger))
        animator->SetTrigger(name);
}

void HoundAI::PlayAudio(const AudioClipPtr& clip, bool loop) {
    if (clip)
        PlayAudioRPC(clip->Name(), loop);
}

void HoundAI::StopAudio() {
    // The RPC may be sent by the state authority only, so another peer just silences its own
    // source.
    if (HasStateAuthority())
        StopAudioRPC();
    else
        StopLocalAudio();
}

void HoundAI::ShowTakeDamage() {
    FireTriggerHere("TakeDamage");
    if (audioSource && !hitEnemySFX.empty())
        if (const AudioClipPtr& hurt = Rng().Pick(hitEnemySFX))
            audioSource->PlayOneShot(hurt);
}

void HoundAI::ShowAttack() {
    FireTriggerHere("Attack");
}

void HoundAI::PlayNamedClip(std::string clipName, bool loop) {
    if (!audioSource)
        return;
    for (const AudioClipPtr* clip : {&barkClip, &walkClip, &runClip, &idleClip, &attackClip}) {
        if (!*clip || (*clip)->Name() != clipName)
            continue;
        // Patrol and Return share the walk clip, so changing between them lets the sound run on
        // instead of starting it over. The same clip with another loop setting is started again.
        if (audioSource->IsPlaying(*clip) && audioSource->loop == loop)
            return;
        audioSource->Play(*clip, loop);
        return;
    }
}

void HoundAI::StopLocalAudio() {
    if (audioSource)
        audioSource->Stop();
}

void HoundAI::ShowDead() {
    SetBool("Dead", true);
    SetBools(false, false, false);
    // Death may have stopped the bite before its call to switch the collider off went out, so each
    // peer does it here.
    if (attackCollider)
        attackCollider->SetActive(false);
    StopLocalAudio();
}

} // namespace drennholt
