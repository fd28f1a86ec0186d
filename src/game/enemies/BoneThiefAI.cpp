/*
 * Runs a crawling enemy as a state machine on the peer that decides for it: OnFrame first measures
 * how fast the body really moves, then runs one step of the current state. Search leads through a
 * delayed notice to Chase, Chase leads to Attack, and a target that goes down leads to a meal;
 * stuns and hits cut in and rewrite the state. The notice, the strike and the meal are routines
 * spread over many frames, so whoever stops a strike or a meal has to undo the flag, pose or sound
 * it would have cleared itself. Loops, the face, triggers and the attack collider go through RPC
 * members to all peers.
 */
#include "game/enemies/BoneThiefAI.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Ragdoll.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/RangeSensor.h"
#include "engine/physics/Queries.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Device.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/Tags.h"
#include "net/session/NetworkRunner.h"

#include <algorithm>
#include <limits>

namespace drennholt {

namespace {

constexpr std::string_view kFaceShape = "faceClosed";
// Seconds between two samples of the running average, so the average does not depend on the frame
// rate as a per-frame one would.
constexpr float kSampleSeconds = 0.05f;
/// Samples before its average speed means anything.
constexpr int kSettlingSamples = 5;
/// How much of the measured distance counts, for a body that crawls in bounds.
constexpr float kSpeedScale = 1.4f;
/// Faster than this, a sudden stop is a slam.
constexpr float kSlamSpeed = 3;
constexpr float kWallDebounce = 0.5f;
/// Just after a hit it gathers itself faster.
constexpr float kHitRecoveryBoost = 4.25f;
constexpr float kSearchAcceleration = 26;
constexpr float kSearchAngularSpeed = 240;
/// Its nimble and its heavy way of cornering, by how hard it accelerates.
constexpr float kNimbleAcceleration = 22;
/// A waypoint this near is reached.
constexpr float kWaypointReached = 2;
/// At a ragdoll, close enough to eat.
constexpr float kMealReach = 1;
/// The line to its prey, from its mouth to their chest.
constexpr float kMouthHeight = 0.35f;
constexpr float kChestHeight = 0.8f;

} // namespace

// faceOpen starts true because CloseFace does nothing on a face it believes shut; with false here,
// the closing call in Begin would leave the blend shape untouched.
void BoneThiefAI::OnEnemySpawned() {
    patrolPoints = Waypoints();
    previousPosition = Object().Position();
    activeStunDuration = stunnedDuration;
    faceOpen = true;
    SetBool("Dead", false);
}

// Sends CloseFaceRPC directly instead of through SetFace, so the call goes out whatever this
// peer's own faceOpen says.
void BoneThiefAI::Begin() {
    isDead = false;
    currentHealth = maxHealth;
    currentState = State::Searching;
    IsAttackCoroutineRunning = false;
    SnapToMesh();
    CloseFaceRPC();
    GoToNextPatrolPoint();
}

void BoneThiefAI::Pause() {
    // What the old holder had under way is no longer its to finish.
    notice.Stop();
    // A strike stopped midway does not reach its last line, so IsAttackCoroutineRunning stays true
    // until ClearInheritedAttack resets it.
    strike.Stop();
    meal.Stop();
    currentTargetedPlayer = {};
}

// Undoes what a routine on the former holder can no longer finish. With the flag left true, Chase
// and Attack would both return early. StopLoop works here because PlayLoop marks loopPlaying on
// each peer that runs it, not just on the holder.
void BoneThiefAI::ClearInheritedAttack() {
    IsAttackCoroutineRunning = false;
    if (currentState == State::Eating) {
        StopLoop(Loop::Eat);
        RPC_SetEating(false);
        ResetBoneThief();
    }
}

// Restarts the measuring from where the body stands now, so that the first frame does not count
// the way covered under another holder as one huge step.
void BoneThiefAI::Resume() {
    patrolPoints = Waypoints();
    previousPosition = Object().Position();
    averageVelocity = 0;
    lostSightTimer = 0;
}

// Each frame, and each tick.

void BoneThiefAI::OnFrame() {
    if (!Decides() || isDead)
        return;
    // Measured before the switch, so that a slam found here is already a stun when the state's
    // step runs in the same frame.
    CalculateCrawlerMovement();
    // A hit or the end of a strike may cut a stun short; its pose, which outranks every other, goes with it.
    if (currentState != State::Stunned)
        SetBool("Stunned", false);
    switch (currentState.Get()) {
    case State::Searching: Search(); break;
    case State::Chasing: Chase(); break;
    case State::Attacking: Attack(); break;
    case State::Stunned: BeStunned(); break;
    case State::Eating:
        if (agent)
            agent->speed = walkSpeed;
        break;
    case State::Dead: break;
    }
}

// Keeps the two timers that Chase and BeStunned compare with their limits. Without a runner there
// is no fixed tick, so the step is the time passed instead.
void BoneThiefAI::OnNetworkTick() {
    if (!Decides() || isDead)
        return;
    const float step = Runner() ? NetworkRunner::kTickSeconds : Time().Delta();
    timeSinceHittingPlayer += step;
    stunnedTimer += step;
}

// Called before steering: switches a disabled agent back on and, if it is off the mesh, tries to
// put it back. False means that no path can be set now, and callers skip their movement.
bool BoneThiefAI::AgentReady() {
    if (!agent)
        return false;
    if (!agent->IsEnabled())
        agent->SetEnabled(true);
    return agent->IsOnMesh() || SnapToMesh();
}

void BoneThiefAI::CalculateCrawlerMovement() {
    const Vec3 position = Object().Position();
    const State state = currentState;
    // While it eats or is dead only the position is followed, so that the next measured frame
    // starts from here and not from where the meal began.
    if (!agent || state == State::Eating || state == State::Dead) {
        previousPosition = position;
        return;
    }
    const float frame = Time().Delta();
    // The lower bound on the frame time avoids a division by zero when no time has passed.
    const float speed = kSpeedScale * Distance(position, previousPosition) / std::max(frame, 0.001f);
    velocityInterval -= frame;
    if (velocityInterval <= 0) {
        velocityInterval = kSampleSeconds;
        // The first five samples are dropped, and the count is not reset afterwards. Each later
        // one moves the average a third of the way: from 0, samples of 9 give 3, then 5, then
        // about 6.3.
        if (++velocityAverageCount > kSettlingSamples)
            averageVelocity += (speed - averageVelocity) / 3;
    }

    if (state == State::Chasing || state == State::Attacking) {
        const bool slammed = speed > kSlamSpeed &&
                             averageVelocity - speed > std::clamp(0.17f * speed, 2.0f, 100.0f) &&
                             wallCollisionSFXDebounce > kWallDebounce;
        if (slammed) {
            CollideWithWall();
        } else {
            const bool justHit = Time().UnscaledNow() - lastTimeHit < 1;
            // After a hit sets -2.4, the default rate of 5 plus the boost of 4.25 brings it back
            // to zero in about 0.26 s; without the boost it would take 0.48 s.
            agentSpeedWithNegative += frame * (SpeedIncreaseRate + (justHit ? kHitRecoveryBoost : 0));
            // With the default chaseSpeed of 7 the upper limit is 16.1. The clamp applies to the
            // agent's speed, not to the value being built up.
            agent->speed = std::clamp(agentSpeedWithNegative, -3.0f, 2.3f * chaseSpeed);
            // The faster it goes, the worse it corners. With the defaults, an average of 5 gives
            // 45, cut to 40, so it is nimble and gets 60; an average of 18 gives 19, which is
            // heavy and stays 19. The change comes at 16.5.
            const float acceleration =
                std::clamp(BaseAcceleration - averageVelocity * SpeedAccelerationEffect, 4.0f, 40.0f);
            const bool nimble = acceleration > kNimbleAcceleration;
            agent->angularSpeed = nimble ? 800 : 230;
            agent->acceleration = nimble ? acceleration + 20 : acceleration;
            wallCollisionSFXDebounce += frame;
        }
    } else if (state == State::Searching) {
        agent->speed = walkSpeed;
        agent->acceleration = kSearchAcceleration;
        agent->angularSpeed = kSearchAngularSpeed;
        wallCollisionSFXDebounce += frame;
    } else if (state == State::Stunned) {
        wallCollisionSFXDebounce += frame;
    }
    previousPosition = position;
}

// Zeroing the debounce keeps another slam from counting for the next half second. The stun is
// wallStunDuration, not the longer one that Stun gives.
void BoneThiefAI::CollideWithWall() {
    wallCollisionSFXDebounce = 0;
    agentSpeedWithNegative *= 0.2f;
    RPC_PlayWallImpact();
    StartStun(wallStunDuration);
}

// The states.

void BoneThiefAI::Search() {
    if (!AgentReady())
        return;
    agent->speed = walkSpeed;
    agent->acceleration = kSearchAcceleration;
    agent->angularSpeed = kSearchAngularSpeed;
    agent->isStopped = false;
    agent->stoppingDistance = 0.1f;
    SetBool("Walk", true);
    SetBool("Run", false);
    SetFace(false);
    StartLoop(Loop::Walk);
    // The state stays Searching while a notice runs, so it keeps walking its round during the
    // delay.
    if (agent->RemainingDistance() < kWaypointReached)
        GoToNextPatrolPoint();
    if (SceneObject* seen = FindVisibleAlivePlayer())
        BeginNotice(*seen);
}

void BoneThiefAI::BeginNotice(SceneObject& player) {
    // Search calls this in each frame that a player is in sight; without this guard every such
    // frame would start another wait.
    if (notice.IsRunning())
        return;
    currentTargetedPlayer = player;
    notice = StartRoutine(NoticePlayer());
}

// Everything is checked again after the wait, since the target may have died or authority may have
// moved. Prey that merely left its sight is still chased. The target is read only now, so a hit
// during the wait makes the attacker the prey.
Routine BoneThiefAI::NoticePlayer() {
    co_await Seconds(noticePlayerDelay);
    if (!isDead && Decides() && TargetIsAlive(currentTargetedPlayer.Get()))
        BeginChase(*currentTargetedPlayer);
    else
        currentTargetedPlayer = {};
}

void BoneThiefAI::BeginChase(SceneObject& player) {
    currentTargetedPlayer = player;
    currentState = State::Chasing;
    lostSightTimer = 0;
    // Carries over the speed it already has, but at least half of chaseSpeed, so a crawler that
    // was backing off does not begin the chase at a negative speed.
    agentSpeedWithNegative = std::max(agent ? agent->speed : chaseSpeed, 0.5f * chaseSpeed);
    previousPosition = Object().Position();
    averageVelocity = 0;
    SetFace(true);
    SetBool("Walk", true);
    SetBool("Run", true);
    StartLoop(Loop::Run);
}

void BoneThiefAI::Chase() {
    if (!TargetIsAlive(currentTargetedPlayer.Get())) {
        // A target that went down comes before any other prey: the meal is tried first, and only
        // if none begins does it look for someone else.
        if (CheckPlayerDeath())
            return;
        if (SceneObject* seen = FindVisibleAlivePlayer())
            BeginChase(*seen);
        else
            SearchAroundLastKnownPosition();
        return;
    }
    // A hit during a strike sets the state back to Chasing while the strike still runs; it then
    // holds here until the routine clears the flag.
    if (!AgentReady() || IsAttackCoroutineRunning)
        return;
    if (SceneObject* seen = FindVisibleAlivePlayer()) {
        // The target can change in mid-chase, to whichever living player the sensor lists first.
        currentTargetedPlayer = *seen;
        lastKnownPosition = seen->Position();
        lostSightTimer = 0;
    } else {
        // Until losePlayerAfter has passed it still heads for the target's real position below,
        // even out of sight; lastKnownPosition stays where the player was last seen.
        lostSightTimer += Time().Delta();
        if (lostSightTimer >= losePlayerAfter) {
            SearchAroundLastKnownPosition();
            return;
        }
    }
    const SceneObject& target = *currentTargetedPlayer;
    agent->isStopped = false;
    agent->stoppingDistance = 0.5f;
    MoveTo(target.Position());
    SetBool("Walk", true);
    SetBool("Run", true);
    SetFace(true);
    StartLoop(Loop::Run);
    // The timer starts at 999, so the first strike need not wait. AttackPlayer zeroes it at the
    // start: with a strike of 0.35 + 0.2 s and a cooldown of 0.65 s, about 0.1 s of chase lies
    // between two strikes.
    if (timeSinceHittingPlayer >= attackCooldown &&
        Distance(Object().Position(), target.Position()) <= attackRange && !LineBlockedToTarget(target))
        currentState = State::Attacking;
}

void BoneThiefAI::SearchAroundLastKnownPosition() {
    SetBool("Walk", true);
    SetBool("Run", false);
    SetFace(false);
    StopLoop(Loop::Run);
    StartLoop(Loop::Walk);
    if (patrolPoints.empty())
        patrolPoints = Waypoints();
    // An empty reference counts as infinitely far in effect. If all of them are empty one is still
    // returned, which is why the result is tested before use.
    const auto nearest = std::ranges::min_element(patrolPoints, {}, [&](const Ref<SceneObject>& point) {
        return point ? LengthSquared(point->Position() - lastKnownPosition)
                     : std::numeric_limits<float>::max();
    });
    if (nearest != patrolPoints.end() && *nearest && AgentReady())
        MoveTo((*nearest)->Position());
    // currentPatrolIndex is left alone, so after this detour the round goes on where it was broken
    // off, not from the nearest waypoint.
    currentTargetedPlayer = {};
    currentState = State::Searching;
}

void BoneThiefAI::Attack() {
    if (!Decides() || IsAttackCoroutineRunning || isDead)
        return;
    if (TargetIsAlive(currentTargetedPlayer.Get())) {
        strike = StartRoutine(AttackPlayer());
        return;
    }
    if (!CheckPlayerDeath())
        currentState = State::Searching;
}

// Deals no damage itself: it switches attackCollider on for kStrikeSeconds on all peers, then
// waits out the recovery.
Routine BoneThiefAI::AttackPlayer() {
    IsAttackCoroutineRunning = true;
    timeSinceHittingPlayer = 0;
    agentSpeedWithNegative = Rng().Range(hitRecoveryMinSpeed, hitRecoveryMaxSpeed);
    RPC_PlayAttackFeedback(true);
    co_await Seconds(kStrikeSeconds);
    RPC_PlayAttackFeedback(false);
    co_await Seconds(kStrikeRecovery);
    CheckPlayerDeath();
    // CheckPlayerDeath may just have begun a meal; going back to Chasing would then take the state
    // away from it.
    if (!isDead && currentState != State::Eating)
        currentState = State::Chasing;
    IsAttackCoroutineRunning = false;
}

void BoneThiefAI::Stun() {
    StartStun(stunnedDuration);
}

// A new stun replaces a running one, even if it is shorter, and counts from zero. The target is
// kept, so BeStunned can resume the hunt.
void BoneThiefAI::StartStun(float duration) {
    if (isDead)
        return;
    activeStunDuration = duration;
    stunnedTimer = 0;
    currentState = State::Stunned;
}

void BoneThiefAI::BeStunned() {
    // The path is dropped only on an enabled agent that stands on the mesh, as those calls need
    // one.
    if (agent && agent->IsEnabled() && agent->IsOnMesh()) {
        agent->ResetPath();
        agent->isStopped = true;
    }
    StopLoop(Loop::Run);
    SetBool("Walk", false);
    SetBool("Run", false);
    SetBool("Stunned", true);
    if (stunnedTimer < activeStunDuration)
        return;
    SetBool("Stunned", false);
    stunnedTimer = 0;
    // Living prey is chased again at once, without the notice delay.
    if (TargetIsAlive(currentTargetedPlayer.Get())) {
        BeginChase(*currentTargetedPlayer);
    } else {
        currentState = State::Searching;
        GoToNextPatrolPoint();
    }
}

// Finding its way and its prey.

SceneObject* BoneThiefAI::FindVisibleAlivePlayer() const {
    if (!sensor)
        return nullptr;
    // Takes the first match in the sensor's order, which need not be the nearest player.
    for (SceneObject* seen : sensor->Detections())
        if (seen->Tag() == kPlayerTag && TargetIsAlive(seen))
            return seen;
    return nullptr;
}

// Accepts null, so callers can pass the content of an empty reference directly.
bool BoneThiefAI::TargetIsAlive(const SceneObject* target) {
    return target && IsAliveTarget(*target);
}

// Both ends are raised off the floor, and the crawler and its target are left out of the query, so
// only something else between them blocks the strike.
bool BoneThiefAI::LineBlockedToTarget(const SceneObject& target) const {
    const Vec3 from = Object().Position() + kUp * kMouthHeight;
    const Vec3 to = target.Position() + kUp * kChestHeight;
    if (Distance(from, to) <= 0.01f)
        return false;
    return Linecast(from, to, QueryFilter::Solids({&Object(), &target, nullptr})).has_value();
}

void BoneThiefAI::GoToNextPatrolPoint() {
    if (!AgentReady())
        return;
    if (patrolPoints.empty())
        patrolPoints = Waypoints();
    if (patrolPoints.empty())
        return;
    const int count = static_cast<int>(patrolPoints.size());
    // The list may have been fetched anew and be shorter than before, so the index is brought back
    // into range before use.
    if (currentPatrolIndex >= count)
        currentPatrolIndex = 0;
    const Ref<SceneObject> point = patrolPoints[currentPatrolIndex];
    // Advanced before the point is tested, so a waypoint that is gone costs one call and is not
    // tried forever. With four points, index 3 is followed by 0.
    currentPatrolIndex = (currentPatrolIndex + 1) % count;
    if (!point)
        return;
    agent->isStopped = false;
    MoveTo(point->Position());
}

// Its meals.

bool BoneThiefAI::CheckPlayerDeath() {
    SceneObject* target = currentTargetedPlayer.Get();
    const auto* status = target ? target->GetInParents<PlayerMatchStatus>() : nullptr;
    // Either flag counts as down, so the meal can begin before playerDead is set.
    if (!status || !(status->inbetweenDeath || status->playerDead))
        return false;
    if (!Decides() || isDead || meal.IsRunning())
        return false;
    Ragdoll* body = target->GetInChildren<Ragdoll>();
    // Without a ragdoll there is nothing to walk to. The reset drops the target, and the false
    // result lets Chase look for other prey in the same frame.
    if (!body) {
        ResetBoneThief();
        return false;
    }
    meal = StartRoutine(EatPlayer(*body));
    return true;
}

// Holds the body by reference, because it may vanish during the walk. The state is set to Eating
// from the start, so the way to the body already belongs to the meal and a hit breaks it off too.
Routine BoneThiefAI::EatPlayer(Ref<Ragdoll> body) {
    currentState = State::Eating;
    RPC_PlayAttackFeedback(false);
    if (AgentReady()) {
        agent->isStopped = false;
        agent->speed = walkSpeed;
        MoveTo(body->HipsPosition());
    }
    // The walk also ends when the body is gone or the agent cannot move; it then eats where it
    // stands.
    while (!isDead && body && agent && agent->IsEnabled() && agent->IsOnMesh() &&
           agent->RemainingDistance() > kMealReach) {
        // The mirror keeps where the meal lay at first: a new holder drops the meal anyway.
        agent->SetDestination(body->HipsPosition());
        co_await NextFrame();
    }
    if (isDead)
        co_return;
    SetBool("Walk", false);
    SetBool("Run", false);
    RPC_SetEating(true);
    StartLoop(Loop::Eat);
    co_await Seconds(kMealSeconds);
    StopLoop(Loop::Eat);
    RPC_SetEating(false);
    ResetBoneThief();
}

// Stopping the routine skips its closing lines, so sound and pose are ended here. The state stays
// Eating: the caller has to set the next one.
bool BoneThiefAI::StopMeal() {
    if (!meal.IsRunning())
        return false;
    meal.Stop();
    StopLoop(Loop::Eat);
    RPC_SetEating(false);
    return true;
}

void BoneThiefAI::ResetBoneThief() {
    // Keeps a late call from turning Dead back into Searching.
    if (isDead)
        return;
    currentTargetedPlayer = {};
    lostSightTimer = 0;
    IsAttackCoroutineRunning = false;
    currentState = State::Searching;
    SetBool("Walk", false);
    SetBool("Run", false);
    SetFace(false);
    GoToNextPatrolPoint();
}

// Being hurt.

void BoneThiefAI::TakeDamage(float damage, SceneObject* attacker, Vec3 hitPoint, Vec3 hitDirection) {
    const std::optional<float> checked = CheckedDamage(damage);
    if (!checked || *checked <= 0 || !IsSpawned() || isDead)
        return;
    // Any peer may get here; health is changed only in ApplyDamage on the state authority. The
    // attacker travels as an id, from which that side finds the player again.
    RPC_TakeDamage(*checked, hitPoint, hitDirection, AttackerIdOf(attacker));
}

void BoneThiefAI::ApplyDamage(float wireDamage, Vec3 /*hitPoint*/, Vec3 /*hitDirection*/, int attacker) {
    // Checked again on arrival: the number came over the network, and an earlier hit may have
    // killed it meanwhile.
    const std::optional<float> checked = CheckedDamage(wireDamage);
    if (!checked)
        return;
    const float damage = *checked;
    if (isDead || damage <= 0)
        return;
    currentHealth = std::max(currentHealth - damage, 0.0f);
    lastTimeHit = Time().UnscaledNow();
    // With the average at zero, the sudden loss of speed from the knockback cannot pass for a
    // slam.
    averageVelocity = 0;
    agentSpeedWithNegative = damageKnockbackSpeed;
    const bool brokeOffMeal = StopMeal();
    // Overrides whatever it was doing, a stun included. A hit without a known player changes the
    // state only if it broke off a meal.
    if (SceneObject* player = PlayerObjectOf(attacker)) {
        currentTargetedPlayer = *player;
        lastKnownPosition = player->Position();
        currentState = State::Chasing;
    } else if (brokeOffMeal) {
        // Nobody to turn on, and nothing left to eat.
        ResetBoneThief();
    }
    RPC_PlayTakeDamage();
    if (currentHealth <= 0)
        Die();
}

void BoneThiefAI::Die() {
    if (isDead)
        return;
    // Set before anything else, so that code reached from here on sees it dead, and a second call
    // returns at once.
    isDead = true;
    currentState = State::Dead;
    // The strike stopped below can no longer clear this flag itself.
    IsAttackCoroutineRunning = false;
    notice.Stop();
    meal.Stop();
    strike.Stop();
    if (agent && agent->IsEnabled()) {
        agent->ResetPath();
        agent->isStopped = true;
    }
    SilenceLoops();
    RPC_PlayAttackFeedback(false);
    RPC_SetDead();
}

// What every peer sees and hears.

void BoneThiefAI::SetBool(std::string_view name, bool value) const {
    if (animator)
        animator->SetBool(name, value);
}

void BoneThiefAI::SetFace(bool open) {
    // The states call this every frame; comparing first means that a call goes out only when the
    // face has to change.
    if (faceOpen != open)
        open ? OpenFaceRPC() : CloseFaceRPC();
}

void BoneThiefAI::OpenFace() {
    if (faceOpen)
        return;
    faceOpen = true;
    StartRoutine(LerpFace(0));
}

void BoneThiefAI::CloseFace() {
    if (!faceOpen)
        return;
    faceOpen = false;
    StartRoutine(LerpFace(MeshRenderer::kFullWeight));
}

Routine BoneThiefAI::LerpFace(float to) {
    if (!faceRenderer)
        co_return;
    // Starts from the present weight, so a face reversed halfway does not jump. Closing from 0, it
    // has half of the full weight after 0.25 s.
    const float from = faceRenderer->BlendShapeWeight(kFaceShape);
    for (float elapsed = 0; elapsed < kFaceSeconds; elapsed += Time().Delta()) {
        if (!faceRenderer)
            co_return;
        faceRenderer->SetBlendShapeWeight(kFaceShape, Lerp(from, to, Clamp01(elapsed / kFaceSeconds)));
        co_await NextFrame();
    }
    // The loop ends before it draws the last step, so the exact end weight is set here.
    if (faceRenderer)
        faceRenderer->SetBlendShapeWeight(kFaceShape, to);
}

void BoneThiefAI::StartLoop(Loop loop) {
    // A loop without its clip plays nothing, and leaves the one that plays alone.
    if (loopPlaying[static_cast<int>(loop)] || !ClipOf(loop))
        return;
    for (const Loop other : {Loop::Walk, Loop::Run, Loop::Eat})
        if (other != loop)
            StopLoop(other);
    switch (loop) {
    case Loop::Walk: PlayWalkingSoundRPC(); break;
    case Loop::Run: PlayRunningSoundRPC(); break;
    case Loop::Eat: PlayEatingSoundRPC(); break;
    }
}

void BoneThiefAI::StopLoop(Loop loop) {
    if (!loopPlaying[static_cast<int>(loop)])
        return;
    switch (loop) {
    case Loop::Walk: StopWalkingSoundRPC(); break;
    case Loop::Run: StopRunningSoundRPC(); break;
    case Loop::Eat: StopEatingSoundRPC(); break;
    }
}

void BoneThiefAI::PlayLoop(Loop loop) {
    const int index = static_cast<int>(loop);
    const AudioClipPtr& clip = ClipOf(loop);
    if (loopPlaying[index] || !clip)
        return;
    // Must come before Play: the loops share one audioSource, and EndLoop stops it, which would
    // cut off the new loop.
    for (const Loop other : {Loop::Walk, Loop::Run, Loop::Eat})
        if (other != loop)
            EndLoop(other);
    if (audioSource)
        audioSource->Play(clip, true);
    // Marked even without an audioSource; otherwise StartLoop on the holder would send the call
    // again each frame.
    loopPlaying[index] = true;
}

const AudioClipPtr& BoneThiefAI::ClipOf(Loop loop) const {
    return loop == Loop::Walk ? walkClip : loop == Loop::Run ? runClip : eatingClip;
}

void BoneThiefAI::EndLoop(Loop loop) {
    const int index = static_cast<int>(loop);
    // Ending a loop that is not playing must not silence the one that is.
    if (!loopPlaying[index])
        return;
    if (audioSource)
        audioSource->Stop();
    loopPlaying[index] = false;
}

// Acts on this peer alone and sends nothing, so it also suits despawning and disabling.
void BoneThiefAI::SilenceLoops() {
    loopPlaying = {};
    if (audioSource)
        audioSource->Stop();
}

void BoneThiefAI::PlayRandom(const std::vector<AudioClipPtr>& clips) const {
    if (clips.empty() || !audioSource)
        return;
    if (const AudioClipPtr& clip = clips[Rng().Range(0, static_cast<int>(clips.size()))])
        audioSource->PlayOneShot(clip);
}

void BoneThiefAI::PlayTakeDamage() {
    if (animator)
        animator->SetTrigger("TakeDamage");
    PlayRandom(hitEnemySFX);
}

void BoneThiefAI::ShowDead() {
    SetBool("Dead", true);
    // Clears the poses that a stopped meal, stun or chase left set.
    for (const std::string_view name : {"Walk", "Run", "Stunned", "Eating"})
        SetBool(name, false);
    if (attackCollider)
        attackCollider->SetActive(false);
    SilenceLoops();
}

void BoneThiefAI::PlayWallImpact() {
    if (animator)
        animator->SetTrigger("HitWall");
    PlayRandom(hitWallSFX);
}

// With false it merely switches the collider off, so the meal and death can call it whether or not
// a strike was running.
void BoneThiefAI::PlayAttackFeedback(bool active) {
    if (attackCollider)
        attackCollider->SetActive(active);
    if (active && animator)
        animator->SetTrigger("Attack");
}

void BoneThiefAI::ShowEating(bool eating) {
    SetBool("Eating", eating);
}

} // namespace drennholt
