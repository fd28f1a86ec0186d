/*
 * Finds what a weapon's volume overlaps and damages each target once per swing. A swing is begun
 * once and may then be sampled many times, as `BatAttack` does over its window; the list of
 * targets already hit links the samples.
 */
#include "game/player/hands/WeaponDamageHitbox.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace drennholt {

namespace {

constexpr Vec3 kDefaultHalfSize{0.5f};
/// Any nearer, and a target lies in no particular direction.
constexpr float kLeastDistanceSquared = 0.001f;

} // namespace

void WeaponDamageHitbox::Swing(SceneObject* attacker, float amount) {
    BeginSwing();
    SampleSwing(attacker, amount);
}

void WeaponDamageHitbox::SampleSwing(SceneObject* attacker, float amount) {
    const std::vector<Collider*> colliders = Object().GetAll<Collider>();
    // With no collider, a box one unit wide around the object stands in.
    if (colliders.empty())
        Sample(Box{Object().Position(), kDefaultHalfSize, Object().Rotation()}, attacker, amount);
    for (const Collider* collider : colliders)
        Sample(collider->WorldShape(), attacker, amount);
}

void WeaponDamageHitbox::Sample(const Shape& volume, SceneObject* attacker, float amount) {
    const std::vector<Collider*> touched = Overlap(volume, {hitMask, triggerInteraction, {attacker}});
    // One blow may destroy what a later one would land on.
    for (const Ref<Collider>& collider : std::vector<Ref<Collider>>(touched.begin(), touched.end()))
        if (collider)
            Strike(*collider, BoundsOf(volume).Center(), attacker, amount);
}

void WeaponDamageHitbox::Strike(const Collider& collider, Vec3 origin, SceneObject* attacker, float amount) {
    // Several colliders may belong to one body. The search through the parents leads them to the
    // same target, so it is struck once.
    auto* target = collider.Object().GetInParents<IDamageable>();
    if (!target || target->IsDead() || std::ranges::count(damagedThisSwing, target) > 0)
        return;
    damagedThisSwing.push_back(target);

    Vec3 direction = collider.Object().Position() - (attacker ? attacker->Position() : origin);
    // Within about 0.03 units the difference is too short to normalize reliably, so the weapon's
    // forward direction is used.
    if (LengthSquared(direction) <= kLeastDistanceSquared)
        direction = Object().Forward();
    target->TakeDamage(amount, attacker, collider.ClosestPoint(origin), Normalized(direction));
    landed();
}

} // namespace drennholt
