#pragma once

#include "engine/physics/Collider.h"

namespace drennholt {

/// Its height runs from tip to tip along `axis`; below twice the radius it is a sphere.
class CapsuleCollider final : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2, Vec3 center = {}, Vec3 axis = kUp)
        : radius(radius), height(height), center(center), axis(Normalized(axis)) {}

    float Radius() const { return radius; }
    float Height() const { return height; }
    Vec3 Center() const { return center; }
    void Resize(float newRadius, float newHeight, Vec3 newCenter);

    Shape WorldShape() const override;

private:
    float radius;
    float height;
    Vec3 center;
    Vec3 axis;
};

} // namespace drennholt
