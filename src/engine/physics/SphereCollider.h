#pragma once

#include "engine/physics/Collider.h"

namespace drennholt {

/// It stays round: the object's largest scale counts.
class SphereCollider final : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, Vec3 center = {}) : radius(radius), center(center) {}

    float Radius() const { return radius; }
    Vec3 Center() const { return center; }
    void Resize(float newRadius, Vec3 newCenter);

    Shape WorldShape() const override;

private:
    float radius;
    Vec3 center;
};

} // namespace drennholt
