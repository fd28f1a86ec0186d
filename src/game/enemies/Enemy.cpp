/*
 * Carries an enemy from its spawn through changes of state authority, and gives its kind the
 * shared moves, sounds, animator calls and state loop. Spawning fills the references before any
 * hook runs; then only the holder begins to decide. When authority moves, the old holder stops its
 * loop and the new one rebuilds the agent's path from the mirrored destination before it resumes.
 * That works because MoveTo and StopMoving write the mirror along with the agent.
 */
#include "game/enemies/Enemy.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/navigation/Navigation.h"
#include "net/session/NetworkAnimator.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace drennholt {

namespace {

/// Below this a mirrored destination means that the agent was stopped.
constexpr float kStoppedSquared = 1e-10f;

} // namespace

std::optional<float> Enemy::CheckedDamage(float damage) const {
    if (!std::isfinite(damage)) {
        LogWarning("{} dropped a damage of {}, which is no number of hit points.", Object().name, damage);
        return std::nullopt;
    }
    // The clamp runs in double, which holds both limits exactly. Back in float the upper one
    // rounds from 2147483647 to 2147483648, one past the int range, so a later cast to int needs
    // its own bound, as HitsOf has.
    constexpr double kLargest = std::numeric_limits<std::int32_t>::max();
    constexpr double kSmallest = std::numeric_limits<std::int32_t>::min();
    return static_cast<float>(std::clamp(static_cast<double>(damage), kSmallest, kLargest));
}

int Enemy::HitsOf(float damage) {
    const double rounded = std::ceil(static_cast<double>(damage));
    // Written as a negated "less than" so that NaN also ends here, before a cast that would be
    // undefined for it. Below the limit, 2.1 costs 3 hits, while 0 or a negative damage costs 1.
    if (!(rounded < std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return std::max(1, static_cast<int>(rounded));
}

bool Enemy::Decides() const {
    return IsSpawned() && NetObject() && NetObject()->IsValid() && HasStateAuthority();
}

void Enemy::OnSpawned() {
    // Alone, the agent moves the body itself, and nothing needs to travel.
    if (Runner() && Runner()->IsSinglePlayer())
        if (auto* transform = Object().Get<NetworkTransform>())
            transform->Destroy();
    FillReferences();
    if (attackCollider && !keepAttackColliderAtSpawn)
        SetAttackCollider(false);
    OnEnemySpawned();
    // Remembered so that OnStateAuthorityChanged can tell a real gain or loss from a call that
    // changes nothing for this peer.
    heldHere = HasStateAuthority();
    if (heldHere)
        Begin();
}

void Enemy::OnStateAuthorityChanged() {
    const bool holds = HasStateAuthority();
    const bool gained = holds && !heldHere;
    if (heldHere && !holds) {
        // The loop ends before Pause, so no state routine runs on after the kind has cleaned up.
        stateMachine.Stop();
        Pause();
    }
    heldHere = holds;
    if (!gained || !ResumesOnNewAuthority())
        return;

    FillReferences();
    ClearInheritedAttack();
    // The old holder may have left in the middle of a bite.
    if (attackCollider)
        ActivateAttackColliderRPC(false);
    if (agent && SnapToMesh() && destination) {
        const Vec3 going = destination->Get();
        // StopMoving mirrors a zero vector, so a destination within 0.00001 of the origin counts
        // as standing still. Without this test a stopped enemy would set off for the world origin
        // after a handover.
        if (LengthSquared(going) >= kStoppedSquared)
            agent->SetDestination(going);
    }
    Resume();
}

void Enemy::FillReferences() {
    if (!agent)
        agent = Object().Get<NavAgent>();
    if (!animator)
        animator = Object().GetInChildren<Animator>();
    if (!audioSource)
        audioSource = Object().Get<AudioSource>();
    if (!damageFlash)
        damageFlash = Object().Get<EnemyDamageFlash>();
}

bool Enemy::SnapToMesh(float radius) {
    if (!agent)
        return false;
    agent->SetEnabled(true);
    if (agent->IsOnMesh())
        return true;
    if (const std::optional<Vec3> point = NearestNavPoint(Object().Position(), radius))
        if (agent->Warp(*point, radius))
            return true;
    LogWarning("{} found no navigation mesh within {} m.", Describe(), radius);
    // Left disabled, the agent makes MoveTo return false until something enables it again, such as
    // a later SnapToMesh that succeeds.
    agent->SetEnabled(false);
    return false;
}

bool Enemy::MoveTo(Vec3 point) {
    // The mirror is written only once the agent has accepted the point, so a new holder never
    // inherits a destination that was refused here.
    if (!agent || !agent->IsEnabled() || !agent->SetDestination(point))
        return false;
    if (destination)
        *destination = point;
    return true;
}

void Enemy::StopMoving() {
    if (agent && agent->IsEnabled())
        agent->ResetPath();
    if (destination)
        *destination = Vec3{};
}

void Enemy::SetAttackDamage(int damage, std::string_view deathCause) {
    PlayerDamageSystem* trigger = attackCollider ? attackCollider->Get<PlayerDamageSystem>() : nullptr;
    if (!trigger)
        return;
    trigger->damageValue = damage;
    // An empty cause also clears one set by an earlier call, so a kind with several attacks can
    // switch between them.
    trigger->setDetail = !deathCause.empty();
    trigger->detailToAdd = std::string(deathCause);
}

bool Enemy::IsAttackColliderActive() const {
    return attackCollider && attackCollider->IsActiveSelf();
}

void Enemy::SetAttackCollider(bool active) {
    if (attackCollider)
        attackCollider->SetActive(active);
}

void Enemy::PlaySound(int index) {
    if (!audioSource || index < 0 || index >= static_cast<int>(sounds.size()) || !sounds[index])
        return;
    const auto at = static_cast<std::size_t>(index);
    // With three sounds and the volumes {0.5}, index 0 plays at 0.5 and index 2 at full volume.
    audioSource->PlayOneShot(sounds[at],
                             at < soundVolumes.size() ? std::clamp(soundVolumes[at], 0.0f, 1.0f) : 1);
}

void Enemy::LoopSound(int index) {
    if (!audioSource)
        return;
    // Any index without a clip stops the loop, not just -1, whereas PlaySound ignores such an
    // index.
    if (index < 0 || index >= static_cast<int>(sounds.size()) || !sounds[index]) {
        audioSource->Stop();
        return;
    }
    audioSource->Play(sounds[index], true);
}

void Enemy::SetBool(std::string_view name, bool value) const {
    if (animator && animator->Has(name, AnimatorParameter::Kind::Bool))
        animator->SetBool(name, value);
}

void Enemy::SetTrigger(std::string_view name) const {
    if (!animator || !animator->Has(name, AnimatorParameter::Kind::Trigger))
        return;
    if (auto* network = Object().Get<NetworkAnimator>())
        network->SetTrigger(name);
    else
        animator->SetTrigger(name);
}

void Enemy::StartStateMachine() {
    // Stopping first turns a repeated call into a restart; otherwise two loops could drive the
    // same state.
    stateMachine.Stop();
    stateMachine = StartRoutine(StateMachine());
}

Routine Enemy::StateMachine() {
    while (Decides()) {
        std::optional<Routine> state = CurrentStateRoutine();
        if (state) {
            co_await std::move(*state);
            // A state routine can last many frames, and the enemy may have been despawned or
            // handed over meanwhile, so authority is asked again.
            if (!Decides())
                co_return;
        }
        // Waiting on each pass keeps a state that ends at once, or has no routine, from spinning
        // within a single frame.
        co_await NextFrame();
    }
}

} // namespace drennholt
