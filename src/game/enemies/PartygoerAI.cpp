/*
 * Runs a party guest as a chain of coroutines, one for each networked state. A coroutine works
 * until it writes the next state and ends, and CurrentStateRoutine maps that value to the
 * coroutine that follows. Sight leads from Idle or Patrol through Wave to Follow, but the way into
 * Chase comes from outside, when a balloon calls OnBalloonExploded. Chase and Attack then
 * alternate until the target is gone or dead or the chase has run too far. currentTarget carries
 * the player from state to state, and sounds and the attack collider are switched by RPC.
 */
#include "game/enemies/PartygoerAI.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/navigation/LineOfSightSensor.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Device.h"
#include "game/enemies/PartyBalloon.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/Tags.h"
#include "net/session/NetworkAnimator.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

namespace {

/// Squared, below which it is already facing its guest.
constexpr float kFacingSquared = 0.01f;
/// Arrived at a waypoint.
constexpr float kPatrolArrival = 1;
/// Arrived at a follow point.
constexpr float kFollowArrival = 1.5f;
constexpr int kFollowPointTries = 6;
constexpr float kFollowPointSample = 1.5f;
/// How far to either side of it a balloon is left.
constexpr float kBalloonSpread = 1;

// Dying counts as dead here, unlike in DetectPlayer, so a dying player can be waved at but not
// struck. A player without a status counts as alive.
bool IsDead(const SceneObject& player) {
    const auto* status = player.GetInParents<PlayerMatchStatus>();
    return status && (status->playerDead || status->inbetweenDeath);
}

} // namespace

std::optional<Routine> PartygoerAI::CurrentStateRoutine() {
    switch (networkedCurrentState.Get()) {
    case State::Idle: return IdleState();
    case State::Patrol: return PatrolState();
    case State::Wave: return WaveState();
    case State::Follow: return FollowState();
    case State::Chase: return ChaseState();
    case State::Attack: return AttackState();
    }
    return std::nullopt;
}

void PartygoerAI::Begin() {
    if (!agent)
        return;
    networkedCurrentState = State::Idle;
    networkedIsAttackCoroutineRunning = false;
    agent->SetEnabled(true);
    StartStateMachine();
}

void PartygoerAI::Pause() {
    StopAttack();
    // Were it to hold the partygoer again, whoever it chased then is no business of the holder in between.
    currentTarget = {};
}

void PartygoerAI::OnDespawned() {
    StopStateMachine();
    StopAttack();
    if (HasStateAuthority())
        DespawnAllBalloons();
}

void PartygoerAI::OnDisable() {
    StopStateMachine();
    StopAttack();
}

// Stopping a strike midway leaves networkedIsAttackCoroutineRunning true, because AttackRoutine
// clears it only at its end. It has to be cleared before the next strike, as Begin and
// ClearInheritedAttack do, or AttackState would wait for a routine that no longer runs.
void PartygoerAI::StopAttack() {
    attackRoutine.Stop();
}

// Being told.

void PartygoerAI::OnBalloonExploded(SceneObject& victim) {
    // A pop in any other state is ignored, so a chase under way does not switch to a second
    // player.
    if (!Decides() || networkedCurrentState != State::Follow)
        return;
    currentTarget = victim;
    EnterChase();
}

void PartygoerAI::EnterChase() {
    // Recorded only here. AttackState goes back to Chase by writing the state itself, so the limit
    // of 25 is measured from the first start, across all strikes in between.
    chaseStartPos = Object().Position();
    networkedCurrentState = State::Chase;
}

void PartygoerAI::DespawnAllBalloons() {
    if (!Runner())
        return;
    for (const Ref<NetworkObject>& balloon : spawnedBalloons)
        if (balloon && balloon->IsValid())
            balloon->Despawn();
    spawnedBalloons.clear();
}

// The states, each to its end.

Routine PartygoerAI::IdleState() {
    if (!agent)
        co_return;
    SetBool("Run", false);
    SetBool("Walk", false);
    StopMovementSound();
    agent->updateRotation = true;
    DespawnAllBalloons();
    // The time left is drawn once, between 5 and 10 s by default, and the sensor is asked on each
    // frame of it, so a sighting cuts the idling short.
    for (float left = Rng().Range(idleMin, idleMax); left > 0; left -= Time().Delta()) {
        if (SceneObject* seen = DetectPlayer()) {
            currentTarget = *seen;
            networkedCurrentState = State::Wave;
            co_return;
        }
        co_await NextFrame();
    }
    networkedCurrentState = State::Patrol;
}

Routine PartygoerAI::PatrolState() {
    if (!agent)
        co_return;
    SetBool("Run", false);
    agent->updateRotation = true;
    PlayMovement(walkClip);
    std::vector<Ref<SceneObject>> waypoints = Waypoints();
    if (waypoints.empty()) {
        networkedCurrentState = State::Idle;
        co_return;
    }
    agent->speed = followSpeed;
    if (AgentOnMesh())
        MoveTo(Rng().Pick(waypoints)->Position());
    SetBool("Walk", true);
    // A missing path or a disabled agent ends the walk just as arrival does. The wait after it
    // does not look for players; the next idling does.
    while (agent->IsEnabled() && agent->HasPath() && agent->RemainingDistance() > kPatrolArrival) {
        if (SceneObject* seen = DetectPlayer()) {
            currentTarget = *seen;
            networkedCurrentState = State::Wave;
            co_return;
        }
        co_await NextFrame();
    }
    co_await Seconds(patrolWait);
    networkedCurrentState = State::Idle;
}

Routine PartygoerAI::WaveState() {
    if (!agent)
        co_return;
    SetBool("Run", false);
    SetTrigger("Wave");
    agent->isStopped = true;
    const bool turnedBody = agent->updateRotation;
    // The wave turns the body by hand in TurnTowardTarget, so the agent must not steer it
    // meanwhile. The earlier setting is put back afterwards.
    agent->updateRotation = false;
    StopMovementSound();
    PlayCue(waveClip);
    // The wave runs its full time even if the target vanishes; FollowState then finds no target
    // and goes back to Idle.
    for (float waved = 0; waved < kWaveSeconds; waved += Time().Delta()) {
        TurnTowardTarget();
        co_await NextFrame();
    }
    agent->updateRotation = turnedBody;
    agent->isStopped = false;
    networkedCurrentState = State::Follow;
}

Routine PartygoerAI::FollowState() {
    if (!agent)
        co_return;
    if (!currentTarget) {
        networkedCurrentState = State::Idle;
        co_return;
    }
    agent->speed = followSpeed;
    SetBool("Walk", true);
    ChooseNewFollowPoint();
    PlayMovement(walkClip);
    // Only a popped balloon ends the following.
    while (networkedCurrentState == State::Follow) {
        if (agent->IsEnabled() && agent->HasPath() && agent->RemainingDistance() <= kFollowArrival) {
            SetBool("Walk", false);
            StopMovementSound();
            if (currentTarget) {
                agent->updateRotation = false;
                TurnTowardTarget();
            }
            // The arrival branch runs on each frame that it stands here, and this flag keeps it to
            // one balloon for each follow point. ChooseNewFollowPoint clears it.
            if (!balloonSpawnedHere) {
                agent->updateRotation = true;
                SpawnBalloon();
                balloonSpawnedHere = true;
            }
        }
        // Measured from the chosen spot, not from the partygoer. A spot lies up to 3 from the
        // player plus 1.5 for the sampling, so from 4.5 at most the player must move at least 2.5
        // before a new one is chosen.
        if (currentTarget && Distance(currentTarget->Position(), followPoint) > kFollowSlack) {
            PlayMovement(walkClip);
            agent->updateRotation = true;
            ChooseNewFollowPoint();
            SetBool("Walk", true);
        }
        co_await NextFrame();
    }
}

Routine PartygoerAI::ChaseState() {
    if (!agent)
        co_return;
    if (!currentTarget) {
        networkedCurrentState = State::Idle;
        co_return;
    }
    SetBool("Run", true);
    SetBool("Walk", true);
    agent->speed = chaseSpeed;
    agent->updateRotation = true;
    PlayMovement(chaseClip ? chaseClip : walkClip);
    while (currentTarget && AgentOnMesh()) {
        const Vec3 target = currentTarget->Position();
        agent->SetDestination(target);
        // Tested before the reach, so past the limit it gives up even with the target close enough
        // to strike. The distance is a straight line, not the path run.
        if (Distance(Object().Position(), chaseStartPos) > chaseStopDistance) {
            networkedCurrentState = State::Idle;
            co_return;
        }
        if (Distance(Object().Position(), target) <= attackRange) {
            networkedCurrentState = State::Attack;
            co_return;
        }
        co_await NextFrame();
    }
    // Reached when the target is gone or the agent has left the mesh.
    networkedCurrentState = State::Idle;
}

Routine PartygoerAI::AttackState() {
    if (!agent)
        co_return;
    StopMovementSound();
    if (!currentTarget || IsDead(*currentTarget)) {
        networkedCurrentState = State::Idle;
        co_return;
    }
    SetTrigger("Attack");
    PlayCue(attackClip);
    if (!networkedIsAttackCoroutineRunning) {
        StopAttack();
        attackRoutine = StartRoutine(AttackRoutine());
    }
    // Needs AttackRoutine to have set the flag by the time StartRoutine returns; otherwise this
    // wait would end at once and the chase would resume during the strike.
    while (networkedIsAttackCoroutineRunning)
        co_await NextFrame();
    networkedCurrentState = State::Chase;
}

Routine PartygoerAI::AttackRoutine() {
    networkedIsAttackCoroutineRunning = true;
    ActivateAttackColliderRPC(true);
    co_await Seconds(kAttackSeconds);
    ActivateAttackColliderRPC(false);
    // Cleared last, so the chase resumes only after the collider has been told to switch off.
    networkedIsAttackCoroutineRunning = false;
}

// What the states share.

SceneObject* PartygoerAI::DetectPlayer() const {
    if (!sensor)
        return nullptr;
    for (SceneObject* seen : sensor->Detections()) {
        if (seen->Tag() != kPlayerTag)
            continue;
        const auto* status = seen->GetInParents<PlayerMatchStatus>();
        // Takes the first match in the sensor's order, not the nearest. A player without a status
        // counts as alive.
        if (!status || !status->playerDead)
            return seen;
    }
    return nullptr;
}

void PartygoerAI::ChooseNewFollowPoint() {
    if (!currentTarget || !agent)
        return;
    const Vec3 around = currentTarget->Position();
    // Stays the choice when all six random tries find no point on the mesh: it then walks to the
    // player's own position.
    followPoint = around;
    for (int attempt = 0; attempt < kFollowPointTries; ++attempt)
        if (const auto point =
                NearestNavPoint(around + Rng().InsideUnitSphere() * kFollowRadius, kFollowPointSample)) {
            followPoint = *point;
            break;
        }
    balloonSpawnedHere = false;
    if (AgentOnMesh())
        MoveTo(followPoint);
    else
        networkedCurrentDestination = followPoint;
}

void PartygoerAI::SpawnBalloon() {
    if (!Runner() || !balloonPrefab)
        return;
    const Vec3 at = Object().Position() + Object().Right() * Rng().Range(-kBalloonSpread, kBalloonSpread);
    const Ref<NetworkObject> balloon = Runner()->Spawn(*balloonPrefab, at);
    if (!balloon)
        return;
    spawnedBalloons.push_back(balloon);
    if (auto* party = balloon->Object().Get<PartyBalloon>())
        party->owner = *this;
}

void PartygoerAI::TurnTowardTarget() {
    if (!currentTarget)
        return;
    const Vec3 toward = Horizontal(currentTarget->Position() - Object().Position());
    // The vector is not normalised, so this is a horizontal distance of 0.1. Closer than that
    // there is no useful direction to turn to.
    if (LengthSquared(toward) <= kFacingSquared)
        return;
    // Each frame covers its time's share of what is left, so the turn slows as it nears the
    // target: about a third of it remains after 1 s and about 2 % after the 4 s of a wave.
    Object().SetRotation(Lerp(Object().Rotation(), LookRotation(toward), Time().Delta()));
}

bool PartygoerAI::AgentOnMesh() const {
    return agent && agent->IsEnabled() && agent->IsOnMesh();
}

// What every peer sees and hears.

void PartygoerAI::SetBool(std::string_view name, bool value) const {
    if (animator)
        animator->SetBool(name, value);
}

void PartygoerAI::SetTrigger(std::string_view name) const {
    if (auto* network = Object().Get<NetworkAnimator>())
        network->SetTrigger(name);
    else if (animator)
        animator->SetTrigger(name);
}

void PartygoerAI::PlayCue(const AudioClipPtr& clip) {
    if (clip == attackClip)
        RPC_PlayAttack();
    else if (clip == waveClip)
        RPC_PlayWave();
}

void PartygoerAI::PlayMovement(const AudioClipPtr& clip) {
    // States ask for the same clip again while it plays; without this test each request would send
    // another RPC and restart the sound.
    if (!movementAudioSource || !clip || movementAudioSource->IsPlaying(clip))
        return;
    if (clip == chaseClip)
        RPC_PlayRun();
    else if (clip == walkClip)
        RPC_PlayWalk();
}

void PartygoerAI::StopMovementSound() {
    RPC_RemoveMovementAudio();
}

void PartygoerAI::PlayAttack() {
    if (audioSource && attackClip) {
        audioSource->Play(attackClip);
    }
}

void PartygoerAI::PlayWave() {
    if (audioSource && waveClip) {
        audioSource->Play(waveClip);
    }
}

void PartygoerAI::PlayWalk() {
    if (movementAudioSource && walkClip)
        movementAudioSource->Play(walkClip, true);
}

void PartygoerAI::PlayRun() {
    if (movementAudioSource && chaseClip)
        movementAudioSource->Play(chaseClip, true);
}

void PartygoerAI::RemoveMovementAudio() {
    if (movementAudioSource)
        movementAudioSource->Stop();
}

} // namespace drennholt
