#pragma once

#include "engine/navigation/RangeSensor.h"

namespace drennholt {

/// A range sensor that must also see its target, from its own object's position: put it on a child at eye
/// height. It is enough to see the middle of a collider, or its top.
class LineOfSightSensor final : public RangeSensor {
public:
    using RangeSensor::RangeSensor;

    /// The whole width of its cone of sight, in degrees, around the object's forward direction.
    float fieldOfView = 360;
    /// What it cannot see through. Triggers never block it.
    LayerMask blockingLayers = QueryFilter{}.layers;

private:
    bool Senses(const Collider& collider, const SceneObject& target,
                const SceneObject& carrier) const override;
};

} // namespace drennholt
