#pragma once

#include "engine/animation/Curve.h"
#include "engine/core/Math.h"

namespace drennholt {

/// A movement of the player's own hand, from assets/data/first-person.yaml.
class Gesture {
public:
    /// Throws `AssetError`.
    static const Gesture& Load(std::string_view name);

    explicit Gesture(const DataNode& data);

    // So many seconds in. After its end it stays as it ended.
    Vec3 Offset(float time) const;
    Quat Turn(float time) const;
    bool IsOver(float time) const { return time >= length; }

private:
    float Phase(float time) const { return Clamp01(time / length); }

    float length;
    Curve x;
    Curve y;
    Curve z;
    Curve pitch;
    Curve yaw;
};

} // namespace drennholt
