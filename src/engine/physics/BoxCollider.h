/*
 * A box-shaped collider that stores its size and centre unscaled and works out the world box anew
 * whenever it is asked.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace drennholt {

class BoxCollider final : public Collider {
public:
    explicit BoxCollider(Vec3 size = Vec3(1), Vec3 center = {}) : size(size), center(center) {}

    Vec3 Size() const { return size; }
    Vec3 Center() const { return center; }
    void Resize(Vec3 newSize, Vec3 newCenter);

    Shape WorldShape() const override;

private:
    Vec3 size;
    Vec3 center;
};

} // namespace drennholt
