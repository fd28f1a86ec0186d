/*
 * Drives a creature that clings to a wall, wakes when lit by a flashlight or hit, then chases and
 * bites until its prey is lost or it is too far from its perch. The states are coroutines that
 * hand over by writing currentState: SeekDark, MoveToRest and Resting, then Chase and Attack in
 * turn, and Return back to Resting. The wall probe sets RestAnchor and RestNormal, from which the
 * chase measures its leash and to which the return leads. Its navigation agent is off while it
 * clings, so BeginChase must let go of the wall before ChaseState can steer.
 */
#include "game/enemies/DeathMothAI.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Queries.h"
#include "engine/scene/Device.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "net/session/NetworkRunner.h"

#include <cmath>
#include <limits>

namespace drennholt {

namespace {

constexpr int kProbeRays = 18;
// 360 / 18 puts the rays 20 degrees apart, so together they close a full circle.
constexpr float kProbeStep = 360.0f / kProbeRays;
constexpr float kEyeHeight = 1.6f;
/// Where a flashlight's line must reach it: its body, not its feet.
constexpr float kBodyHeight = 0.4f;
/// Off the wall when it lets go.
constexpr float kDetachStep = 0.05f;
constexpr float kWalkSpeed = 3.5f;
constexpr float kReturnSpeed = 4;
// Keep this below kReturnArrival: an agent that halted farther out would never pass the arrival
// test of ReturnState.
constexpr float kReturnStop = 0.15f;
constexpr float kReturnArrival = 0.25f;
constexpr float kWaypointArrival = 0.5f;
// A squared length, so a target less than 0.1 away across the ground does not turn it.
constexpr float kFacingSquared = 0.01f;

} // namespace

std::optional<Routine> DeathMothAI::CurrentStateRoutine() {
    // Death leaves currentState as it was, so the flag has to be asked before the state.
    if (Dead)
        return std::nullopt;
    switch (currentState.Get()) {
    case State::SeekDark: return SeekDarkState();
    case State::MoveToRest: return MoveToRestState();
    case State::Resting: return RestingState();
    case State::Chase: return ChaseState();
    case State::Attack: return AttackState();
    case State::Return: return ReturnState();
    }
    return std::nullopt;
}

void DeathMothAI::OnEnemySpawned() {
    // Its bite keeps the template's damage, under its own name.
    if (const auto* trigger = attackCollider ? attackCollider->Get<PlayerDamageSystem>() : nullptr)
        SetAttackDamage(trigger->damageValue, "DeathMoth");
}

void DeathMothAI::Begin() {
    Dead = false;
    SetBool("Dead", false);
    // A template value of 0 or less still gives it one hit to lose.
    HitsRemaining = std::max(1, hitsToKill);
    if (agent)
        agent->SetEnabled(true);
    currentState = State::SeekDark;
    StartStateMachine();
}

void DeathMothAI::ClearInheritedAttack() {
    // A bite cut short goes on as a chase, which a holder that knows no target turns into the flight home.
    if (currentState == State::Attack)
        currentState = State::Chase;
}

void DeathMothAI::Resume() {
    aiNodes.clear();
    targetPlayer = {};
    if (Dead)
        return;
    const State state = currentState;
    if (state == State::Resting || state == State::MoveToRest) {
        // It clung to its wall on the old holder.
        attached = false;
        // A zero normal counts as no perch chosen yet, and the search for a wall runs first. One
        // taken over in MoveToRest with an old perch is put there, then probes again from that
        // spot.
        if (LengthSquared(RestNormal.Get()) > 0)
            AttachToSurface(RestAnchor, RestNormal);
        else
            currentState = State::MoveToRest;
    } else {
        attached = false;
    }
    StartStateMachine();
}

// The states.

Routine DeathMothAI::SeekDarkState() {
    if (aiNodes.empty())
        aiNodes = Waypoints();
    if (aiNodes.empty()) {
        LogWarning("DeathMothAI: No AINode found; idling.");
        // The state leads back to itself, so without the wait it would start over and log the
        // warning again at once.
        co_await Seconds(1);
        currentState = State::SeekDark;
        co_return;
    }
    const int count = static_cast<int>(aiNodes.size());
    // From a random start the search wraps round the list and takes the first waypoint that still
    // exists: with 5 waypoints and a start of 3 it tries 3, 4, 0, 1, 2.
    const int start = Rng().Range(0, count);
    Ref<SceneObject> node;
    for (int i = 0; i < count && !node; ++i)
        node = aiNodes[(start + i) % count];
    if (!node) {
        co_await Seconds(0.5);
        currentState = State::SeekDark;
        co_return;
    }
    const Vec2 jitter = Rng().InsideUnitCircle() * destJitterRadius;
    const Vec3 wanted = node->Position() + Vec3(jitter.x, 0, jitter.y);
    // If the scattered point has no mesh within 2 of it, the waypoint's own position is used,
    // without the scatter.
    const Vec3 going = NearestNavPoint(wanted, 2).value_or(node->Position());
    agent->speed = kWalkSpeed;
    agent->stoppingDistance = 0.2f;
    MoveTo(going);
    SetBool("Walk", true);
    // A lost path or a disabled agent ends the walk too; it then looks for a wall from wherever it
    // has got to.
    while (agent->IsEnabled() && agent->HasPath() && agent->RemainingDistance() > kWaypointArrival)
        co_await NextFrame();
    SetBool("Walk", false);
    currentState = State::MoveToRest;
}

Routine DeathMothAI::MoveToRestState() {
    // Without a suitable wall the probe returns its own position and an upward normal, so it rests
    // upright where it is, raised by attachOffset.
    const Wall wall = FindWallNear(Object().Position());
    RestAnchor = wall.point + wall.normal * attachOffset;
    RestNormal = wall.normal;
    AttachToSurface(RestAnchor, RestNormal);
    currentState = State::Resting;
    co_return;
}

Routine DeathMothAI::RestingState() {
    lookTimer = 0;
    targetPlayer = {};
    StartHum();
    SetBool("Rest", true);
    SetBool("Walk", false);
    const float tick = NetworkRunner::kTickSeconds;
    // A hit can also end the rest, since ApplyDamageAuthority calls BeginChase from outside this
    // routine.
    while (currentState == State::Resting) {
        for (const Ref<FirstPersonController>& player : PlayerManager::EnsureExists().AllPlayers()) {
            if (!IsValidTarget(player.Get()))
                continue;
            if (IsPlayerLookingWithFlashlight(*player)) {
                targetPlayer = player;
                // The count is shared: each player who lights it adds a tick per pass, and one who
                // takes over from another goes on from the same count. The last to add becomes the
                // target.
                lookTimer += tick;
                if (lookTimer >= lookSecondsToAggro) {
                    BeginChase();
                    co_return;
                }
            } else if (player == targetPlayer) {
                // Light fades from the count at half the rate it builds up, so ten ticks lit and
                // then ten unlit leave five. Only the current target's looking away lowers it.
                lookTimer = std::max(0.0f, lookTimer - tick / 2);
            }
        }
        co_await NextFrame();
    }
}

Routine DeathMothAI::ChaseState() {
    if (!IsValidTarget(targetPlayer.Get())) {
        currentState = State::Return;
        co_return;
    }
    agent->speed = chaseSpeed;
    agent->stoppingDistance = 0;
    SetBool("Walk", true);
    while (currentState == State::Chase) {
        if (!IsValidTarget(targetPlayer.Get())) {
            currentState = State::Return;
            co_return;
        }
        const Vec3 target = targetPlayer->Object().Position();
        MoveTo(target);
        // The leash is measured from its own position, not the player's, and comes before the
        // bite, so prey within reach beyond restRadius is left alone.
        if (Distance(Object().Position(), RestAnchor.Get()) > restRadius) {
            currentState = State::Return;
            Play(ReturnBuzz);
            StopChaseLoop();
            co_return;
        }
        if (Distance(Object().Position(), target) <= attackRange) {
            currentState = State::Attack;
            co_return;
        }
        co_await NextFrame();
    }
}

Routine DeathMothAI::AttackState() {
    if (!IsValidTarget(targetPlayer.Get())) {
        currentState = State::Return;
        co_return;
    }
    // While the bite cools down, prey within reach makes Chase and Attack hand over to each other
    // until the timer has run out.
    if (AttackCd.Get().IsRunning() && !AttackCd.Get().ExpiredOrNotRunning()) {
        currentState = State::Chase;
        co_return;
    }
    // Only the heading counts; prey higher or lower must not tilt it.
    const Vec3 toward = Horizontal(targetPlayer->Object().Position() - Object().Position());
    if (LengthSquared(toward) > kFacingSquared)
        Object().SetRotation(LookRotation(toward));
    SetBool("Walk", false);
    SetTrigger("Attack");
    Play(AttackHit);
    AttackColliderRpc(true);
    co_await Seconds(kBiteSeconds);
    AttackColliderRpc(false);
    // The cooldown starts when the bite closes, so two bites begin at least kBiteSeconds plus
    // attackCooldown apart.
    AttackCd = TickTimer::After(attackCooldown);
    SetBool("Walk", true);
    currentState = State::Chase;
}

Routine DeathMothAI::ReturnState() {
    agent->speed = kReturnSpeed;
    agent->stoppingDistance = kReturnStop;
    MoveTo(RestAnchor);
    while (agent->IsEnabled() && agent->HasPath() && agent->RemainingDistance() > kReturnArrival)
        co_await NextFrame();
    // This closes the gap left by the arrival distance and switches the agent off. It also puts
    // the creature on its perch when the walk ended early for want of a path.
    AttachToSurface(RestAnchor, RestNormal);
    StopChaseLoop();
    StartHum();
    currentState = State::Resting;
}

// Its wall.

DeathMothAI::Wall DeathMothAI::FindWallNear(Vec3 position) const {
    const Vec3 origin = position + kUp * wallProbeHeight;
    Wall best{false, position, kUp};
    // The score is 0 for an upright wall and 1 for a level floor or ceiling. Starting at 1 with a
    // strict comparison means that a level surface is never chosen.
    float bestScore = 1;
    for (int i = 0; i < kProbeRays; ++i) {
        const Vec3 direction = AngleAxis(i * kProbeStep, kUp) * kForward;
        const auto hit = Raycast(origin, direction, wallProbeDistance, {attachLayers, Triggers::Ignore});
        // Hits on its own kind, itself included, are skipped, so none perches on another. A
        // skipped hit still uses up its ray; nothing behind it is tried.
        if (!hit || !attachLayers.Contains(hit->collider->Object().GetLayer()) ||
            hit->collider->Object().GetInParents<DeathMothAI>())
            continue;
        const float score = std::abs(glm::dot(hit->normal, kUp));
        // The steepest surface wins, whatever its distance: a slope whose normal leans 60 degrees
        // from up scores 0.5 and loses to a wall at 0. Among equals the first ray's hit stays.
        if (score < bestScore) {
            bestScore = score;
            best = {true, hit->point, hit->normal};
        }
    }
    return best;
}

void DeathMothAI::AttachToSurface(Vec3 point, Vec3 normal) {
    if (agent && agent->IsEnabled())
        agent->ResetPath();
    if (agent)
        agent->SetEnabled(false);
    attached = true;
    Object().SetPosition(point);
    const Quat rotation = Object().Rotation();
    // The shortest turn that brings its own up onto the normal is added to the present rotation:
    // an upright creature at an upright wall tips by 90 degrees.
    Object().SetRotation(FromToRotation(rotation * kUp, normal) * rotation);
}

void DeathMothAI::DetachFromSurface() {
    // A hit can call BeginChase in mid-chase, when there is no wall to step away from.
    if (!attached)
        return;
    attached = false;
    if (agent)
        agent->SetEnabled(true);
    Object().SetPosition(Object().Position() + RestNormal.Get() * kDetachStep);
}

// Its prey.

bool DeathMothAI::IsValidTarget(const FirstPersonController* player) const {
    return player && IsAliveInLevel(player->Object());
}

bool DeathMothAI::IsPlayerLookingWithFlashlight(const FirstPersonController& player) const {
    if (!player.flashlight)
        return false;
    const Vec3 eye = player.Object().Position() + kUp * kEyeHeight;
    const Vec3 aim = eyes ? eyes->Position() : Object().Position();
    const Vec3 facing = player.Object().Forward();
    const Vec3 toward = aim - eye;
    // The angle is taken from the middle of the view, so flashlightLookFov is half the cone: 20
    // would accept 20 degrees to either side. A zero-length vector has no angle and skips this
    // test.
    if (LengthSquared(facing) > 0 && LengthSquared(toward) > 0 && Angle(facing, toward) > flashlightLookFov)
        return false;
    const auto hit = Linecast(eye, Object().Position() + kUp * kBodyHeight, QueryFilter::Solids());
    // Either nothing solid lies between, or the first thing struck is the creature itself.
    return !hit || hit->collider->Object().IsWithin(Object());
}

void DeathMothAI::BeginChase() {
    // The caller sets targetPlayer first; without a valid one ChaseState would turn straight to
    // Return.
    DetachFromSurface();
    SetBool("Rest", false);
    SetTrigger("Wake");
    SetBool("Walk", true);
    Play(AggroScreech);
    StartChaseLoop();
    currentState = State::Chase;
}

// Being hurt.

void DeathMothAI::TakeDamage(float damage, SceneObject* attacker, Vec3 /*hitPoint*/, Vec3 /*hitDirection*/) {
    // Checked here before sending, and again in ApplyDamageAuthority, which takes the value as it
    // came over the network.
    const std::optional<float> checked = CheckedDamage(damage);
    if (!checked || *checked <= 0 || IsDead())
        return;
    Rpc_TakeDamage(*checked, AttackerIdOf(attacker));
}

void DeathMothAI::ApplyDamageAuthority(float wireDamage, int attacker) {
    const std::optional<float> damage = CheckedDamage(wireDamage);
    if (!damage || !IsSpawned() || Dead || *damage <= 0)
        return;
    // A hit worth more than what is left stops at 0, the value that the death test below compares
    // with: 2 left and a hit of 3 give 0.
    HitsRemaining = std::max(0, HitsRemaining - HitsOf(*damage));
    if (damageFlash)
        damageFlash->Flash();
    TakeDamageAnimRpc();
    Play(PainHit);

    SceneObject* hitter = PlayerObjectOf(attacker);
    auto* player = hitter ? hitter->Get<FirstPersonController>() : nullptr;
    // A known, living hitter becomes the target in any state, even in the middle of a chase after
    // somebody else.
    if (IsValidTarget(player)) {
        targetPlayer = *player;
        BeginChase();
    } else if (currentState == State::Resting) {
        // Somebody near, then; the first of equals.
        Ref<FirstPersonController> nearest;
        float best = kBlameRange * kBlameRange;
        for (const Ref<FirstPersonController>& each : PlayerManager::EnsureExists().AllPlayers()) {
            const float distance = each ? LengthSquared(each->Object().Position() - Object().Position()) : 0;
            // The first candidate may stand exactly at kBlameRange, while later ones must be
            // strictly nearer. A missing player gets distance 0 but fails the validity test.
            if (IsValidTarget(each.Get()) && distance <= best && (!nearest || distance < best)) {
                best = distance;
                nearest = each;
            }
        }
        if (nearest) {
            targetPlayer = nearest;
            BeginChase();
        }
    }
    // Death comes last so that Die can undo the chase just begun; the other way round, BeginChase
    // would switch the agent and the wings back on.
    if (HitsRemaining == 0)
        Die();
}

void DeathMothAI::Die() {
    if (Dead)
        return;
    Dead = true;
    StopStateMachine();
    if (agent) {
        if (agent->IsEnabled())
            agent->ResetPath();
        agent->SetEnabled(false);
    }
    // Stopping the machine can cut AttackState off in mid-bite, before it closes the collider
    // itself.
    AttackColliderRpc(false);
    // A dead moth is silent: whichever loop it had goes with it.
    LoopSoundRPC(-1);
    SetBool("Walk", false);
    SetBool("Rest", false);
    SetBool("Dead", true);
    SetTrigger("Die");
    Play(DeathCry);
}

void DeathMothAI::OnDeadChanged() {
    if (Dead)
        Object().SetTag("DeadEnemy");
}

// What every peer sees and hears.

void DeathMothAI::StartHum() {
    // A hum that already plays goes on: begun again, it would skip back to its start.
    if (audioSource && !audioSource->IsPlaying(sounds[RestHum]))
        LoopSoundRPC(RestHum);
}

void DeathMothAI::StartChaseLoop() {
    if (audioSource && !audioSource->IsPlaying(sounds[ChaseWings]))
        LoopSoundRPC(ChaseWings);
}

void DeathMothAI::StopChaseLoop() {
    // The stop ends whichever loop is playing, so it is sent only while the wings are heard;
    // otherwise it would cut off the hum.
    if (audioSource && audioSource->IsPlaying(sounds[ChaseWings]))
        LoopSoundRPC(-1);
}

void DeathMothAI::SetAttackColliderOn(bool on) {
    if (attackCollider)
        attackCollider->SetActive(on);
}

void DeathMothAI::PlayTakeDamage() {
    // The trigger is optional: an animator without it simply shows no flinch.
    if (animator && animator->Has("TakeDamage", AnimatorParameter::Kind::Trigger))
        animator->SetTrigger("TakeDamage");
}

} // namespace drennholt
