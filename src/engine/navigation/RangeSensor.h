#pragma once

#include "engine/physics/Queries.h"

#include <vector>

namespace drennholt {

/// Knows which objects have a collider within its range. A collider of a rigid body stands for the body's
/// object. The character or rigid body that carries the sensor is never detected.
///
/// It looks only when it is asked and its last look is older than `interval`, so one that nobody asks costs
/// nothing.
class RangeSensor : public Component {
public:
    RangeSensor(float range, LayerMask layers) : range(range), layers(layers) {}

    /// Nearest first. None while the sensor is off.
    std::vector<SceneObject*> Detections();
    bool Detects(const SceneObject& target);
    /// Looks now, however fresh the last look is.
    void Pulse();

    float range;
    /// What it detects. Keep scenery out of these: every collider in range is considered.
    LayerMask layers;
    Triggers triggers = Triggers::Ignore;
    /// In seconds of game time.
    float interval = 0.1f;

protected:
    /// Whether something in range is detected.
    virtual bool Senses(const Collider& /*collider*/, const SceneObject& /*target*/,
                        const SceneObject& /*carrier*/) const {
        return true;
    }

private:
    const SceneObject& Carrier() const;

    std::vector<Ref<SceneObject>> detections;
    double lastPulse = -kInfinity;
};

} // namespace drennholt
