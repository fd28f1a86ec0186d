/*
 * Runs an enemy as a chain of coroutines, one for each living state, where a routine writes
 * `currentState` to choose what follows it. Dormant, patrol and idle scan look for a victim;
 * pursuit and combos work on the stored `target`, which may die or vanish between frames and so is
 * checked again before use. Hits enter from outside the chain: they go to the state authority,
 * which retargets and writes the state itself, so the looping routines compare `currentState` with
 * their own and leave when it differs. Sounds travel as indices into one list built at spawn,
 * while footsteps are worked out locally from movement.
 */
#include "game/enemies/ScratcherAI.h"

#include "engine/animation/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Queries.h"
#include "game/player/Layers.h"
#include "game/player/PlayerManager.h"
#include "game/player/Tags.h"
#include "net/session/NetworkRunner.h"

#include <algorithm>
#include <cmath>

namespace drennholt {

namespace {

constexpr std::string_view kDeathCause = "Scratcher";
constexpr float kDormantSeconds = 0.6f;
/// Below this sharpness a dormant scratcher always sharpens; below the second a tired one does.
constexpr float kDullAfterDormant = 0.6f;
constexpr float kDullAfterTired = 0.4f;
/// What one combo takes off its claws.
constexpr float kComboWear = 0.35f;
constexpr float kArrival = 0.25f;
constexpr float kSightLostSeconds = 2.2f;
/// It leads its prey by this much of their velocity.
constexpr float kLead = 0.2f;
constexpr float kSlashReachSlack = 0.15f;
constexpr float kSlashSeconds = 0.12f;
constexpr float kBoneCrackChance = 0.12f;
constexpr float kBoneCrackVolume = 0.8f;
// Used only to find a new target after a hit, where sight is not required.
constexpr float kRetargetRange = 40;
constexpr float kEyeHeight = 1.5f;
constexpr float kChestHeight = 1.2f;
constexpr std::size_t kMaxCrowdColliders = 32;

// Counts the root itself as well as its descendants. Colliders may sit on child objects, so a hit
// has to be traced up through the parents to tell whose body it belongs to.
bool IsUnder(const SceneObject& object, const SceneObject& root) {
    for (const SceneObject* at = &object; at; at = at->Parent())
        if (at == &root)
            return true;
    return false;
}

} // namespace

// Set-up and authority

void ScratcherAI::OnEnemySpawned() {
    // Rounds to the nearest whole number, with halves going to the even one in the default
    // rounding mode: 7.5 and 8.5 both give 8.
    SetAttackDamage(static_cast<int>(std::nearbyint(damagePerSlash)), kDeathCause);
    // Read before a state changes the agent's turning, because pursuit scales this value. Reading
    // it later could take an already reduced rate as the base.
    baseAngularSpeed = agent ? agent->angularSpeed : 360;
    // Every cue is heard on every peer: they travel as indices into one list.
    sounds.clear();
    aggro = AddCue(aggroClips);
    whoosh = AddCue(slashWhooshes);
    sharpen = AddCue(sharpenLoops);
    boneCrack = AddCue(boneCrackClips, kBoneCrackVolume);
    tiredBreath = AddCue(tiredBreaths);
    lastPos = Object().Position();
}

void ScratcherAI::Begin() {
    Dead = false;
    SetBool("Dead", false);
    // At least one hit is needed even if the template gives zero or less.
    HitsRemaining = std::max(1, hitsToKill);
    nodes = Waypoints();
    currentState = State::Dormant;
    StartStateMachine();
}

void ScratcherAI::Resume() {
    // A slash that the old holder left open is over; so is its pose.
    SetBool("Slash", false);
    if (agent) {
        agent->isStopped = false;
        // Whatever it inherits, it goes on from near its prey or toward their last place; a patrol that
        // it resumes sets its own.
        agent->stoppingDistance = pursueStoppingDistance;
    }
    // `nodes` is not networked and Begin fills it only where it runs, so a peer that takes over
    // gathers its own.
    if (nodes.empty())
        nodes = Waypoints();
    // Comes last, since the routine for the inherited `currentState` begins from its top and may
    // use the agent and the nodes straight away.
    StartStateMachine();
}

std::optional<Routine> ScratcherAI::CurrentStateRoutine() {
    switch (currentState.Get()) {
    case State::Dormant: return DormantState();
    case State::Patrol: return PatrolState();
    case State::Sharpen: return SharpenState();
    case State::Pursue: return PursueState();
    case State::SlashCombo: return SlashComboState();
    case State::Tired: return TiredState();
    case State::Dead: return std::nullopt;
    }
    return std::nullopt;
}

// The states

Routine ScratcherAI::DormantState() {
    SetBool("Walk", false);
    SetBool("Dormant", true);
    co_await Seconds(kDormantSeconds);
    if (SpotVictim())
        co_return;
    // Below 0.6 it always sharpens; otherwise it is an even chance. One combo from full leaves
    // 0.65, which still gets the coin toss, while two leave 0.30, which does not.
    currentState = Rng().Value() < 0.5f || sharpness < kDullAfterDormant ? State::Sharpen : State::Patrol;
}

Routine ScratcherAI::PatrolState() {
    if (nodes.empty())
        nodes = Waypoints();
    if (agent) {
        agent->speed = patrolSpeed;
        agent->angularSpeed = baseAngularSpeed;
        agent->stoppingDistance = 0;
    }
    SetBool("Walk", true);
    SetBool("Dormant", false);
    HeadForNewNode();
    while (true) {
        co_await NextFrame();
        if (currentState != State::Patrol || SpotVictim())
            co_return;
        // Having no agent or no path counts as arrival too, so it looks about and picks another
        // node instead of waiting here for good.
        if (agent && agent->HasPath() && agent->RemainingDistance() > kArrival)
            continue;
        SetBool("Walk", false);
        SetBool("Dormant", true);
        co_await IdleScanRoutine();
        // The scan reports nothing back. If it spotted a victim it has already set Pursue, and
        // going on would send the agent to a node instead.
        if (currentState != State::Patrol)
            co_return;
        SetBool("Dormant", false);
        SetBool("Walk", true);
        HeadForNewNode();
    }
}

Routine ScratcherAI::IdleScanRoutine() {
    const Vec3 heading = Object().Forward();
    // Taken once, so that each glance swings around the heading it arrived with and the turns do
    // not add up. Yaw 0 is +z, which matches the sine and cosine order used to build `look`.
    const float arrivalYaw = std::atan2(heading.x, heading.z);
    for (int glance = 0; glance < scanGlances; ++glance) {
        if (SpotVictim())
            co_return;
        const float yaw = arrivalYaw + glm::radians(Rng().Range(-scanYawRange, scanYawRange));
        const Quat look = LookRotation({std::sin(yaw), 0, std::cos(yaw)});
        const float duration = Rng().Range(scanGlanceTime.x, scanGlanceTime.y);
        for (float t = 0; t < duration;) {
            co_await NextFrame();
            if (currentState != State::Patrol)
                co_return;
            t += Time().Delta();
            // The turn starts from the present rotation each frame while the fraction grows, so it
            // speeds up toward the end; when `t` reaches `duration` the fraction is 1 and it lands
            // exactly on `look`.
            Object().SetRotation(glm::slerp(Object().Rotation(), look, std::min(1.0f, t / duration)));
        }
    }
    // Only half the wait is spent here, after the glances: 0.8 s gives 0.4 s, and never less than
    // 0.1 s.
    const double until = Time().Now() + std::max(0.1f, waitAtNodeSeconds * 0.5f);
    while (Time().Now() < until) {
        if (SpotVictim())
            co_return;
        co_await NextFrame();
    }
}

Routine ScratcherAI::SharpenState() {
    SetBool("Walk", false);
    SetBool("Dormant", false);
    SetBool("Sharpen", true);
    StopMoving();
    LoopCue(sharpen);
    const double until = Runner()->SimulationTime() + sharpenDuration;
    while (Runner()->SimulationTime() < until) {
        if (Rng().Chance(kBoneCrackChance))
            PlayCue(boneCrack);
        co_await NextFrame();
    }
    // Cue indices start at 0, so -1 names no clip; it ends the sharpening loop on the peers.
    LoopSoundRPC(-1);
    SetBool("Sharpen", false);
    sharpness = 1;
    currentState = State::Patrol;
}

Routine ScratcherAI::PursueState() {
    // Tired returns here with the old target and no fresh search, so they may have died or gone in
    // the meantime.
    if (!IsValidTarget(target.Get())) {
        target = {};
        currentState = State::Dormant;
        co_return;
    }
    if (agent) {
        agent->speed = pursueSpeed;
        // Turns at four fifths of the base rate but no slower than 140: a base of 360 gives 288,
        // and 150 gives 140 rather than 120.
        agent->angularSpeed = std::max(140.0f, baseAngularSpeed * 0.8f);
        agent->stoppingDistance = pursueStoppingDistance;
    }
    SetBool("Walk", true);
    SetBool("Dormant", false);
    PlayCue(aggro);
    while (true) {
        if (currentState != State::Pursue)
            co_return;
        if (!IsHuntable(target.Get())) {
            target = {};
            currentState = State::Dormant;
            co_return;
        }
        const Vec3 aim = AimPoint();
        MoveTo(aim);
        // Counts only unbroken time out of sight; a single frame with a clear view sets it back to
        // 0.
        lostSightTimer = HasVisualOn(*target) ? 0 : lostSightTimer + Time().Delta();
        if (lostSightTimer > kSightLostSeconds) {
            lostSightTimer = 0;
            target = {};
            currentState = State::Patrol;
            co_return;
        }
        // Measured to the led point, not to the player. With 1.6 + 0.15 = 1.75 m of reach, prey
        // fleeing straight away at 5 m/s must be within 0.75 m, while prey running straight at it
        // sets off the combo from 2.75 m.
        if (Length(aim - Object().Position()) <= slashRange + kSlashReachSlack) {
            currentState = State::SlashCombo;
            co_return;
        }
        co_await NextFrame();
    }
}

Routine ScratcherAI::SlashComboState() {
    if (!IsValidTarget(target.Get())) {
        target = {};
        currentState = State::Dormant;
        co_return;
    }
    SetBool("Dormant", false);
    // Kept so that the agent can be put back after the combo. Pursuit sets speed and turning again
    // itself, but no other state sets `autoBraking`, which would otherwise stay off.
    const float speed = agent ? agent->speed : 0;
    const float angularSpeed = agent ? agent->angularSpeed : 0;
    const bool autoBraking = agent ? agent->autoBraking : true;
    if (moveWhileSlashing) {
        if (agent) {
            agent->stoppingDistance = pursueStoppingDistance;
            agent->autoBraking = false;
            agent->speed = slashMoveSpeedMul * pursueSpeed;
            agent->angularSpeed = slashTurnSpeed;
        }
        SetBool("Walk", true);
    } else {
        StopMoving();
        SetBool("Walk", false);
    }
    // The upper bound is exclusive, so 5 to 7. At 0.12 + 0.28 = 0.40 s a slash, the 2.4 s deadline
    // leaves room for about six, so a roll of 7 is normally cut short.
    const int slashes = Rng().Range(5, 8);
    SetBool("Slash", true);
    const double deadline = Time().Now() + comboDuration;
    // These are tested only between slashes, so one that has begun runs through and closes its
    // collider. The last test also guarantees AimPoint a live target.
    for (int done = 0; Time().Now() < deadline && done < slashes && currentState == State::SlashCombo &&
                       IsHuntable(target.Get());
         ++done) {
        if (moveWhileSlashing)
            MoveTo(AimPoint());
        PlayCue(whoosh);
        ActivateAttackColliderRPC(true);
        co_await Seconds(kSlashSeconds);
        ActivateAttackColliderRPC(false);
        co_await Seconds(timeBetweenSlashes);
    }
    SetBool("Slash", false);
    if (moveWhileSlashing && agent) {
        agent->speed = speed;
        agent->angularSpeed = angularSpeed;
        agent->autoBraking = autoBraking;
    }
    // Two combos from full go 1, 0.65, 0.30; the second falls below 0.4, so it sharpens after the
    // pause instead of pursuing again.
    sharpness = std::max(0.0f, sharpness - kComboWear);
    // Must be set before the state changes: TiredState only waits on this timer, and one that is
    // not running counts as expired, which would skip the pause.
    TiredCd = TickTimer::After(tiredSeconds);
    currentState = State::Tired;
}

Routine ScratcherAI::TiredState() {
    // It stands where it is: the agent keeps its last destination.
    SetBool("Walk", false);
    SetBool("Dormant", true);
    PlayCue(tiredBreath);
    co_await Until([this] { return TiredCd.Get().ExpiredOrNotRunning(); });
    LoopSoundRPC(-1);
    SetBool("Dormant", false);
    currentState = sharpness < kDullAfterTired ? State::Sharpen : State::Pursue;
}

// Finding players

bool ScratcherAI::IsValidTarget(const FirstPersonController* player) const {
    return player && IsAliveInLevel(player->Object());
}

bool ScratcherAI::IsHuntable(const FirstPersonController* player) const {
    return IsValidTarget(player) && !AnotherEnemyNear(player->Object().Position());
}

bool ScratcherAI::HasVisualOn(const FirstPersonController& player) const {
    const Vec3 eye = sensesRoot ? sensesRoot->Position() : Object().Position() + kUp * kEyeHeight;
    const Vec3 aim = player.Object().Position() + kUp * kChestHeight;
    const Vec3 toAim = aim - eye;
    // The cone is measured in three dimensions, so height counts as well as heading. With no
    // distance between eye and aim there is no angle to take, and the test is skipped.
    if (LengthSquared(toAim) > 0 && Angle(Object().Forward(), toAim) > fovHalf)
        return false;
    const std::optional<RayHit> hit = Linecast(eye, aim, QueryFilter::Solids({&Object()}));
    // The line ends inside the player, so striking their own collider means a clear view, just as
    // striking nothing does.
    return !hit || IsUnder(hit->collider->Object(), player.Object());
}

bool ScratcherAI::AnotherEnemyNear(Vec3 point) const {
    std::vector<Collider*> near = OverlapSphere(point, kCrowdRadius, QueryFilter::Solids());
    // Only the first 32 colliders are examined, which bounds the work in a cluttered place.
    if (near.size() > kMaxCrowdColliders)
        near.resize(kMaxCrowdColliders);
    return std::ranges::any_of(near, [&](const Collider* collider) {
        const SceneObject& object = collider->Object();
        // Its own colliders are left out, or it would always crowd its prey once close. Either the
        // tag or the layer is enough to mark an enemy.
        return !IsUnder(object, Object()) && (object.Tag() == kEnemyTag || object.GetLayer() == kEnemyLayer);
    });
}

FirstPersonController* ScratcherAI::FindVisibleVictim() const {
    FirstPersonController* nearest = nullptr;
    float nearestSquared = kInfinity;
    for (const Ref<FirstPersonController>& player : PlayerManager::EnsureExists().AllPlayers()) {
        if (!IsValidTarget(player.Get()) || !HasVisualOn(*player))
            continue;
        const float squared = LengthSquared(player->Object().Position() - Object().Position());
        if (squared < nearestSquared) {
            nearest = player.Get();
            nearestSquared = squared;
        }
    }
    return nearest;
}

FirstPersonController* ScratcherAI::FindNearestAlivePlayer(float radius) const {
    FirstPersonController* nearest = nullptr;
    float nearestSquared = kInfinity;
    for (const Ref<FirstPersonController>& player : PlayerManager::EnsureExists().AllPlayers()) {
        if (!IsValidTarget(player.Get()))
            continue;
        const float squared = LengthSquared(player->Object().Position() - Object().Position());
        // The radius itself is included, and of two equally near players the first in the list
        // wins. Sight plays no part.
        if (squared <= radius * radius && squared < nearestSquared) {
            nearest = player.Get();
            nearestSquared = squared;
        }
    }
    return nearest;
}

FirstPersonController* ScratcherAI::TryFindPlayerById(PlayerId id) const {
    if (id < 0)
        return nullptr;
    SceneObject* object = PlayerObjectOf(id);
    FirstPersonController* player = object ? object->Get<FirstPersonController>() : nullptr;
    return IsValidTarget(player) ? player : nullptr;
}

// On true the caller must end its routine without writing `currentState`, or it would overwrite
// the Pursue set here.
bool ScratcherAI::SpotVictim() {
    FirstPersonController* victim = FindVisibleVictim();
    if (!victim)
        return false;
    target = *victim;
    currentState = State::Pursue;
    return true;
}

Vec3 ScratcherAI::PickNode() const {
    if (nodes.empty())
        return Object().Position();
    const Ref<SceneObject>& node = nodes[Rng().Range(0, static_cast<int>(nodes.size()))];
    // A node that no longer exists yields its own position, so it arrives at once, scans and draws
    // again. The draw may also repeat the node it is standing at.
    return node ? node->Position() : Object().Position();
}

void ScratcherAI::HeadForNewNode() {
    MoveTo(PickNode());
}

// The caller must have checked the target first, since it is dereferenced here. A player moving at
// 5 m/s is led by 1 m; one without a controller is not led.
Vec3 ScratcherAI::AimPoint() const {
    const CharacterController* controller = target->characterController.Get();
    return target->Object().Position() + (controller ? controller->Velocity() * kLead : Vec3{});
}

// Damage

void ScratcherAI::TakeDamage(float damage, SceneObject* attacker, Vec3 /*hitPoint*/, Vec3 /*hitDirection*/) {
    const std::optional<float> checked = CheckedDamage(damage);
    if (!checked || *checked <= 0 || Dead)
        return;
    // Any peer may call this; the hit is only sent on, and OnHit checks the amount again because
    // the RPC accepts it from anyone.
    RPC_TakeDamage(*checked, AttackerIdOf(attacker));
}

void ScratcherAI::ApplyDamage(int amount) {
    if (amount <= 0 || Dead)
        return;
    if (HasStateAuthority())
        OnHit(static_cast<float>(amount), kNoPlayer);
    else
        RPC_TakeDamage(static_cast<float>(amount), kNoPlayer);
}

void ScratcherAI::OnHit(float wireDamage, PlayerId attackerPlayerId) {
    const std::optional<float> damage = CheckedDamage(wireDamage);
    if (!damage || *damage <= 0 || Dead)
        return;
    HitsRemaining = std::max(0, HitsRemaining - HitsOf(*damage));
    if (damageFlash)
        damageFlash->Flash();
    RPC_PlayTakeDamage();
    // A living attacker takes over as target. Otherwise a valid target is kept, and only without
    // one is the nearest player within range taken, seen or not.
    if (FirstPersonController* attacker = TryFindPlayerById(attackerPlayerId))
        target = *attacker;
    else if (!IsValidTarget(target.Get()))
        target = FindNearestAlivePlayer(kRetargetRange);
    // Comes before Die, which then replaces this state with Dead on the last hit; in the other
    // order the body would go back to hunting.
    currentState = target ? State::Pursue : State::Patrol;
    if (HitsRemaining <= 0)
        Die();
}

void ScratcherAI::Die() {
    if (Dead)
        return;
    Dead = true;
    // Stopped before the state is set, so that no routine can resume and write another state over
    // Dead.
    StopStateMachine();
    // The machine may have been stopped between opening and closing a slash, and nothing else
    // would put the collider away.
    ActivateAttackColliderRPC(false);
    if (agent) {
        // The path is cleared while the agent is still enabled, before it is switched off below.
        if (agent->IsEnabled())
            agent->ResetPath();
        agent->isStopped = true;
        agent->SetEnabled(false);
    }
    SetBool("Walk", false);
    SetBool("Dead", true);
    SetBool("Die", true);
    Object().SetTag("DeadEnemy");
    target = {};
    currentState = State::Dead;
    LoopSoundRPC(-1);
}

// What every peer sees and hears

void ScratcherAI::ShowTakeDamage() {
    if (animator && animator->Has("TakeDamage", Animator::Kind::Trigger))
        animator->SetTrigger("TakeDamage");
}

ScratcherAI::Cue ScratcherAI::AddCue(const std::vector<AudioClipPtr>& clips, float volume) {
    const Cue cue{static_cast<int>(sounds.size()), static_cast<int>(clips.size())};
    sounds.insert(sounds.end(), clips.begin(), clips.end());
    // Keeps volumes in step with `sounds`. The first cue after the list is cleared has `first` 0,
    // which drops the volumes of an earlier spawn; any gap is filled with 1.
    soundVolumes.resize(static_cast<std::size_t>(cue.first), 1);
    soundVolumes.insert(soundVolumes.end(), clips.size(), volume);
    return cue;
}

void ScratcherAI::PlayCue(Cue cue) {
    // The clip is drawn here, before sending, so that all peers play the same one. An empty list
    // stays silent.
    if (cue.count > 0)
        PlaySoundRPC(cue.first + Rng().Range(0, cue.count));
}

void ScratcherAI::LoopCue(Cue cue) {
    if (cue.count > 0)
        LoopSoundRPC(cue.first + Rng().Range(0, cue.count));
}

void ScratcherAI::OnFrame() {
    StepFootsteps();
}

void ScratcherAI::StepFootsteps() {
    if (!audioSource || footstepClips.empty() || Dead)
        return;
    const Vec3 here = Object().Position();
    const State state = currentState;
    const bool gait =
        state == State::Patrol || state == State::Pursue || (state == State::SlashCombo && moveWhileSlashing);
    // Patrol alone is no proof of walking: the idle scan turns Walk off. Moving `lastPos` along
    // while it stands keeps a later first step from reading as a leap.
    if (!gait || (animator && !animator->GetBool("Walk"))) {
        stepTimer = 0;
        lastPos = here;
        return;
    }
    const float seconds = Time().Delta();
    // Speed comes from the distance actually covered, ignoring height, so it works on peers that
    // do not steer the agent. The floor on the time prevents division by zero.
    const float speed = Length(Horizontal(here - lastPos)) / std::max(seconds, 0.0001f);
    lastPos = here;
    if (speed < footstepMinSpeed) {
        stepTimer = 0;
        return;
    }
    stepTimer += seconds;
    // The interval is the time one stride takes, within limits: 1.8 m at 5 m/s gives 0.36 s, while
    // at 2.5 m/s the 0.72 s is held to 0.65 s.
    if (stepTimer < std::clamp(footstepStrideMeters / std::max(speed, 0.01f), 0.22f, 0.65f))
        return;
    stepTimer = 0;
    audioSource->pitch = 1 + Rng().Range(-footstepPitchJitter, footstepPitchJitter);
    audioSource->PlayOneShot(Rng().Pick(footstepClips), std::clamp(footstepVolume, 0.0f, 1.0f));
}

} // namespace drennholt
