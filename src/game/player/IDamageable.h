#pragma once

#include "engine/core/Math.h"

namespace drennholt {

class SceneObject;

/// A component that a weapon or a damage trigger can hurt, through any collider on or below its object.
class IDamageable {
public:
    virtual bool IsDead() const = 0;
    /// Called on the attacker's peer. `hitDirection` points away from the attacker: a unit vector, or zero.
    virtual void TakeDamage(float damage, SceneObject* attacker, Vec3 hitPoint, Vec3 hitDirection) = 0;

protected:
    ~IDamageable() = default;
};

} // namespace drennholt
