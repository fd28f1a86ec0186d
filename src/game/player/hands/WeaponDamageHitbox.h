#pragma once

#include "engine/core/Signal.h"
#include "engine/physics/Queries.h"
#include "engine/scene/Component.h"
#include "game/player/IDamageable.h"

namespace drennholt {

/// Hurts each `IDamageable` that its object's colliders touch, once a swing. With no collider it reaches
/// through a cube of a metre. The attacker may be none, and is never hit.
class WeaponDamageHitbox : public Component {
public:
    void BeginSwing() { damagedThisSwing.clear(); }
    void SampleSwing(SceneObject* attacker, float amount);

    // A whole swing of one sample.
    void Swing(SceneObject* attacker) { Swing(attacker, damage); }
    void Swing(SceneObject* attacker, float amount);

    /// Something has been hurt.
    Signal<> landed;

    float damage = 1;
    LayerMask hitMask = LayerMask::All();
    Triggers triggerInteraction = Triggers::Hit;

private:
    void Sample(const Shape& volume, SceneObject* attacker, float amount);
    void Strike(const Collider& collider, Vec3 origin, SceneObject* attacker, float amount);

    /// Only ever compared.
    std::vector<const IDamageable*> damagedThisSwing;
};

} // namespace drennholt
