#pragma once

#include "engine/navigation/RangeSensor.h"

#include <optional>

namespace drennholt {

/// A range sensor that must also see its target, from its own object's position: put it on a child at eye
/// height. It is enough to see the middle of a collider, or its top.
class LineOfSightSensor final : public RangeSensor {
public:
    using RangeSensor::RangeSensor;

    /// The whole width of its cone of sight, in degrees, around the object's forward direction.
    float fieldOfView = 360;
    /// When set, it sees what a camera on its object shows on a screen this many times as wide as high,
    /// rather than a cone: `fieldOfView` is then the picture's height, as a camera's is.
    std::optional<float> aspect;
    /// What it cannot see through. Triggers never block it.
    LayerMask blockingLayers = QueryFilter{}.layers;

private:
    bool InView(Vec3 direction) const;
    bool Senses(const Collider& collider, const SceneObject& target,
                const SceneObject& carrier) const override;
};

} // namespace drennholt
