/*
 * Runs an enemy that picks a home waypoint, spreads goo around it, hides in one of the blobs and
 * hunts the player who steps on goo. Each state is a coroutine that ends by writing the next state
 * to currentState, and CurrentStateRoutine turns that value into the coroutine to run. The usual
 * path is Idle, HomeLooking, PlacingGoo, Waiting, Chase and Attack; Attack leads back to Chase,
 * and a chase that fails returns to Waiting. The link from outside is OnPlayerSteppedOnGoo, which
 * ends the hiding and sets the target. Sounds are sent as clip numbers that PlayClip resolves on
 * the receiving side.
 */
#include "game/enemies/BacteriaAI.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Device.h"
#include "game/enemies/GooTrigger.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/Tags.h"
#include "net/session/NetworkRunner.h"

#include <algorithm>
#include <cmath>

namespace drennholt {

namespace {

/// Close enough to its home or its goo to count as there.
constexpr float kArrival = 1;
/// How far from a candidate the floor is looked for, and how much higher or lower than the bacteria it may
/// be.
constexpr float kGooSample = 5;
constexpr float kGooStep = 1;
constexpr float kIdleSeconds = 1;
constexpr float kGooInterval = 0.5f;
constexpr float kAfterGooSeconds = 1;

// The clips as `PlayAudioRPC` numbers them.
constexpr int kHideIndex = 1;
constexpr int kUnHideIndex = 2;
constexpr int kAttackIndex = 3;
constexpr int kChaseIndex = 4;
constexpr int kVoiceIndex = 5;

} // namespace

std::optional<Routine> BacteriaAI::CurrentStateRoutine() {
    switch (currentState.Get()) {
    case State::Idle: return IdleState();
    case State::HomeLooking: return HomeLookingState();
    case State::PlacingGoo: return PlacingGooState();
    case State::Waiting: return WaitingState();
    case State::Chase: return ChaseState();
    case State::Attack: return AttackState();
    }
    // Reached only when the stored value matches none of the states above.
    return std::nullopt;
}

void BacteriaAI::Begin() {
    // The state and the attack flag are set before the machine starts, so its first routine is
    // IdleState and the first attack is not held back.
    currentState = State::Idle;
    IsAttackCoroutineRunning = false;
    if (agent)
        agent->SetEnabled(true);
    StartStateMachine();
}

void BacteriaAI::Pause() {
    attackRoutine.Stop();
    // Hiding and hunting are the holder's alone: should the goo here be stepped on, this peer wakes nothing.
    isHidden = false;
    currentTargetPlayer = {};
}

// Leaves currentState alone, so the machine goes on from the state it was in. The target is gone,
// though, so a chase or attack taken over this way falls back to Waiting.
void BacteriaAI::Resume() {
    isHidden = false;
    currentTargetPlayer = {};
    // It never learnt where its home was, so it takes the spot where it stands.
    homePosition = Object().Position();
    // Sorts the waypoints by their distance from homePosition, so that has to be set first.
    BuildHomeArea();
    // Risen, whatever the last holder left it as, until its machine hides it again.
    SetBool("Hide", false);
    LogInfo("state authority changed for bacteria, starting statemachine");
    StartStateMachine();
}

// Being woken.

void BacteriaAI::OnPlayerSteppedOnGoo(PlayerMatchStatus& playerStatus) {
    // Waiting also covers the walk to the goo, when isHidden is still false; goo stepped on during
    // that walk wakes nothing.
    if (!Decides() || currentState != State::Waiting || !isHidden)
        return;
    LogInfo("BacteriaAI: Player stepped on goo, exiting hide and starting chase.");
    // Clears isHidden, which ends the wait loop in WaitingState at its next check. ChaseStart sets
    // the target in this same call, so it is in place before ChaseState begins.
    ExitHide();
    ChaseStart(playerStatus);
}

// Takes a target only from Waiting, so a chase or attack under way keeps the one it has. Dead
// players are refused.
void BacteriaAI::ChaseStart(PlayerMatchStatus& playerStatus) {
    if (currentState != State::Waiting || playerStatus.playerDead)
        return;
    currentTargetPlayer = playerStatus;
    currentState = State::Chase;
}

void BacteriaAI::Hide() {
    isHidden = true;
    SetBool("Hide", true);
    PlayAudio(hideClip, false);
}

void BacteriaAI::ExitHide() {
    isHidden = false;
    SetBool("Hide", false);
    SetBool("Walk", true);
    PlayAudio(unHideClip, false);
}

// Run at the end of a strike. Dropping the target matters as much as the state: AttackState still
// writes Chase after its cooldown, and ChaseState turns back to Waiting when it finds no target.
void BacteriaAI::CheckPlayerDeath() {
    if (currentTargetPlayer && currentTargetPlayer->playerDead) {
        currentState = State::Waiting;
        currentTargetPlayer = {};
    }
}

// The states, each to its end.

Routine BacteriaAI::IdleState() {
    LogInfo("BacteriaAI: Idle");
    SetBool("Walk", false);
    co_await Seconds(kIdleSeconds);
    SetBool("Walk", true);
    currentState = State::HomeLooking;
}

Routine BacteriaAI::HomeLookingState() {
    LogInfo("BacteriaAI: HomeLooking");
    const std::vector<Ref<SceneObject>> nodes = Waypoints();
    if (nodes.empty()) {
        LogError("BacteriaAI: No AINodes found in the scene.");
        co_return;
    }
    homeNode = Rng().Pick(nodes);
    // The position is copied, so later steps measure from it without needing the waypoint object.
    homePosition = homeNode->Position();
    BuildHomeArea();
    co_await WalkTo(homePosition);
    SetBool("Walk", false);
    LogInfo("BacteriaAI: Arrived at homeNode, transitioning to PlacingGoo");
    currentState = State::PlacingGoo;
}

Routine BacteriaAI::PlacingGooState() {
    LogInfo("BacteriaAI: PlacingGoo");
    // The extra 1 lets maxGoo itself be drawn: with 2 and 4 the count is 2, 3 or 4.
    const int count = Rng().Range(minGoo, maxGoo + 1);
    for (int i = 0; i < count; ++i) {
        // A placement that finds no spot still uses up its turn and its pause, so count is the
        // most that will be placed, not a guarantee.
        SpawnGoo(kGooAttempts);
        co_await Seconds(kGooInterval);
    }
    co_await Seconds(kAfterGooSeconds);
    currentState = State::Waiting;
}

Routine BacteriaAI::WaitingState() {
    LogInfo("BacteriaAI: Waiting");
    std::vector<SceneObject*> goo = World().FindAllTagged(GooTrigger::kTag);
    if (goo.empty()) {
        LogError("BacteriaAI: No goo objects found in the scene to hide in.");
        co_return;
    }
    // Goo beyond the reach of a chase from home would wake it only to send it straight back: it hides in goo
    // within that reach, or, when there is none, in the blob nearest home.
    const auto fromHome = [&](const SceneObject* blob) {
        // A null blob counts as infinitely far, so it drops out of the blobs within reach and
        // loses to any real one in the fallback.
        return blob ? LengthSquared(blob->Position() - homePosition) : kInfinity;
    };
    std::vector<SceneObject*> within = goo;
    // Compares squared lengths, which spares the square root. With a chaseDistance of 30 the limit
    // is 900, so a blob 40 away, at 1600, is removed.
    std::erase_if(within,
                  [&](const SceneObject* blob) { return fromHome(blob) > chaseDistance * chaseDistance; });
    SceneObject* chosen = within.empty() ? *std::ranges::min_element(goo, {}, fromHome) : Rng().Pick(within);
    if (!chosen) {
        LogError("BacteriaAI: Selected goo object is null.");
        co_return;
    }
    co_await WalkTo(chosen->Position());
    SetBool("Walk", false);
    // It sinks in where it stands, and the agent takes it the last of the way to the middle.
    CurrentDestination = Vec3{};
    Hide();
    LogInfo("BacteriaAI: Hiding in goo");
    // Checked once a frame. ExitHide, called from the goo, is what normally clears the flag.
    while (isHidden)
        co_await NextFrame();
    LogInfo("BacteriaAI: Exited hiding, transitioning to Chase");
    currentState = State::Chase;
}

Routine BacteriaAI::ChaseState() {
    LogInfo("BacteriaAI: Chase");
    if (!currentTargetPlayer) {
        LogWarning("BacteriaAI: No target player to chase.");
        currentState = State::Waiting;
        co_return;
    }
    SetTrigger("StartChase");
    PlayAudio(chaseClip, true);
    if (agent)
        agent->speed = kChaseSpeed;
    const Vec3 home = homePosition;
    // Squared once here, to be compared with the squared distance in the loop.
    const float reach = kAttackRange * kAttackRange;
    while (currentTargetPlayer) {
        const Vec3 target = currentTargetPlayer->Object().Position();
        if (agent && agent->IsEnabled())
            agent->SetDestination(target);
        CurrentDestination = Vec3{};
        // Measures how far the bacteria itself has gone from home, not how far away the player is.
        // It comes before the attack check, so a player within striking range is still given up
        // once the limit is passed.
        if (LengthSquared(Object().Position() - home) > chaseDistance * chaseDistance) {
            LogInfo("BacteriaAI: Chased beyond limit, returning to waiting.");
            StopAudio();
            currentState = State::Waiting;
            co_return;
        }
        if (currentTargetPlayer->playerDead) {
            LogInfo("BacteriaAI: Player is dead.");
            StopAudio();
            currentState = State::Waiting;
            co_return;
        }
        // The looping chase clip is stopped on this and the other ways out of the loop, since
        // nothing else here would end it.
        if (LengthSquared(Object().Position() - target) <= reach) {
            StopAudio();
            currentState = State::Attack;
            co_return;
        }
        co_await NextFrame();
    }
    // The player left the session.
    StopAudio();
    currentState = State::Waiting;
}

Routine BacteriaAI::AttackState() {
    LogInfo("BacteriaAI: Attack");
    if (!currentTargetPlayer) {
        LogWarning("BacteriaAI: No target player to attack.");
        currentState = State::Waiting;
        co_return;
    }
    // Clearing the target keeps Waiting from inheriting a player who is dead or dying.
    if (currentTargetPlayer->inbetweenDeath || currentTargetPlayer->playerDead) {
        LogWarning("BacteriaAI: Played Dead");
        currentTargetPlayer = {};
        currentState = State::Waiting;
        co_return;
    }
    SetTrigger("Attack");
    PlayAudio(attackClip, false);
    // Keeps a second strike from starting while one is running. The cooldown below is waited out
    // either way.
    if (!IsAttackCoroutineRunning) {
        attackRoutine.Stop();
        attackRoutine = StartRoutine(AttackRoutine());
    }
    co_await Seconds(attackCooldown);
    // A kill meanwhile has sent it to Waiting; a chase without a target goes there too.
    currentState = State::Chase;
}

Routine BacteriaAI::AttackRoutine() {
    IsAttackCoroutineRunning = true;
    // The collider is on only between these two calls, for kStrikeSeconds. Death is checked after
    // it goes off, so that a kill made during the strike is seen.
    ActivateAttackColliderRPC(true);
    co_await Seconds(kStrikeSeconds);
    ActivateAttackColliderRPC(false);
    CheckPlayerDeath();
    IsAttackCoroutineRunning = false;
}

// This handler only logs the contact. The tag is read from the object that was touched, while the
// status is looked for among its parents.
void BacteriaAI::OnTriggerEnter(Collider& other) {
    if (!IsSpawned() || currentState != State::Attack || other.Object().Tag() != kPlayerTag)
        return;
    if (const auto* status = other.Object().GetInParents<PlayerMatchStatus>(); status && !status->playerDead)
        LogInfo("BacteriaAI: Attacked player!");
}

// Its home and its goo.

void BacteriaAI::BuildHomeArea() {
    std::vector<Ref<SceneObject>> nodes = Waypoints();
    const Vec3 home = homePosition;
    // Nearest first, so that cutting the list short keeps the waypoints closest to home.
    std::ranges::stable_sort(nodes, std::less{}, [home](const Ref<SceneObject>& node) {
        return LengthSquared(node->Position() - home);
    });
    if (static_cast<int>(nodes.size()) > maxNodes)
        nodes.resize(std::max(0, maxNodes));
    homeAreaNodes = std::move(nodes);
    if (homeAreaNodes.empty())
        LogWarning("[YourAIorManager] No AINodes found within home area!");
}

void BacteriaAI::SpawnGoo(int maxRetries) {
    if (gooPrefabs.empty()) {
        LogError("BacteriaAI: No goo prefabs assigned.");
        return;
    }
    // Waypoints may have gone since the list was built; empty references are removed so that the
    // random pick below lands on a live one.
    std::erase_if(homeAreaNodes, [](const Ref<SceneObject>& node) { return !node; });
    if (homeAreaNodes.empty()) {
        LogError("BacteriaAI: Home area nodes are empty.");
        return;
    }
    // The prefab and the waypoint are chosen once; the attempts differ only in the scatter around
    // that waypoint.
    const Template* prefab = Rng().Pick(gooPrefabs);
    const Vec3 node = Rng().Pick(homeAreaNodes)->Position();
    const float ownHeight = Object().Position().y;
    for (int attempt = 1; attempt <= maxRetries; ++attempt) {
        const Vec3 scatter = Rng().InsideUnitSphere() * gooSpawnRadius;
        // Only the horizontal part of the scatter is used, so a candidate stays at the waypoint's
        // height and within gooSpawnRadius of it.
        lastSpawnAttemptPosition = node + Vec3(scatter.x, 0, scatter.z);
        const std::optional<Vec3> floor = NearestNavPoint(lastSpawnAttemptPosition, kGooSample);
        if (!floor) {
            const Vec3 at = lastSpawnAttemptPosition;
            LogWarning(
                "BacteriaAI: found no floor near goo candidate ({:.2f}, {:.2f}, {:.2f}) (attempt {} of {}).",
                at.x, at.y, at.z, attempt, maxRetries);
            continue;
        }
        // Rejects floor on another storey or ledge. With the bacteria at height 3, floor at 3.8
        // passes and floor at 4.2 is tried again.
        if (std::abs(floor->y - ownHeight) > kGooStep) {
            LogWarning("BacteriaAI: Spawn position Y ({}) is out of range (AI Y: {}). Retrying...", floor->y,
                       ownHeight);
            continue;
        }
        if (prefab && Runner() && Runner()->Spawn(*prefab, *floor, kNoRotation, kNoPlayer))
            LogInfo("BacteriaAI: Spawned goo at ({:.2f}, {:.2f}, {:.2f})", floor->x, floor->y, floor->z);
        // The first suitable spot ends the search, whether or not the spawn there succeeded; the
        // retries are for finding a place.
        return;
    }
    LogError("BacteriaAI: All attempts to place goo near AINode at ({:.2f}, {:.2f}, {:.2f}) failed.", node.x,
             node.y, node.z);
}

// Returns within kArrival of the point, but also when the agent is missing, disabled or has no
// path, so callers cannot take its end as proof of arrival.
Routine BacteriaAI::WalkTo(Vec3 point) {
    MoveTo(point);
    SetBool("Walk", true);
    PlayAudio(hideClip, false);
    while (agent && agent->IsEnabled() && agent->HasPath() && agent->RemainingDistance() > kArrival)
        co_await NextFrame();
}

// What every peer sees and hears.

void BacteriaAI::PlayAudio(const AudioClipPtr& clip, bool loop) {
    if (!clip || !Decides())
        return;
    // The clip becomes a number because each receiver looks up its own. A clip that matches none
    // of the four goes out as the voice clip. This mapping and the one in PlayClip must change
    // together.
    const int index = clip == hideClip     ? kHideIndex
                      : clip == unHideClip ? kUnHideIndex
                      : clip == attackClip ? kAttackIndex
                      : clip == chaseClip  ? kChaseIndex
                                           : kVoiceIndex;
    PlayAudioRPC(index, loop);
}

void BacteriaAI::StopAudio() {
    // Sends the call only if the source here is playing, which spares the others a message with
    // nothing to stop.
    if (audioSource && audioSource->IsPlaying())
        StopAudioRPC();
}

void BacteriaAI::PlayClip(int index, bool loop) {
    const AudioClipPtr& clip = index == kHideIndex     ? hideClip
                               : index == kUnHideIndex ? unHideClip
                               : index == kAttackIndex ? attackClip
                               : index == kChaseIndex  ? chaseClip
                                                       : voiceClip;
    if (audioSource && clip)
        audioSource->Play(clip, loop);
}

void BacteriaAI::StopClip() {
    if (audioSource && audioSource->IsPlaying())
        audioSource->Stop();
}

} // namespace drennholt
