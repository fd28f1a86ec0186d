#pragma once

#include "engine/render/Scenery.h"

namespace drennholt {

/// The light of one lamp, before anything stands in its way.
class LampLight {
public:
    explicit LampLight(const Lamp& lamp);

    bool Reaches(const Bounds& bounds) const;
    /// The share of `light` that a surface at `point` gets when it faces the lamp.
    float StrengthAt(Vec3 point) const;
    /// The share of `light` that the lamp sends along a direction of length 1.
    float Spread(Vec3 along) const;
    /// One of `count` points spread over the part that shines.
    Vec3 PointOnLamp(int index, int count) const;

    Vec3 position;
    float range;
    /// Linear, and in w its brightness if it flickers.
    Vec4 light;

private:
    Vec3 direction;
    /// The cosine at the edge of its cone.
    float edge;
    Vec3 right;
    Vec3 up;
};

/// One of `count` points spread evenly over a disc of radius 1.
Vec2 PointOnDisc(int index, int count);

} // namespace drennholt
