#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace drennholt {

/// A light that can move and change. It shines along its object's forward axis, and through walls, so keep
/// its range short. A surface takes the four that matter most, and pays for each in every pixel: what stays
/// as it is should be a `Lamp`.
class Light : public Component {
public:
    enum class Type {
        Point,
        /// On "High", the one nearest the camera casts shadows.
        Spot,
        /// Lights moving things only, wherever they are, as if it were in their light probes.
        Directional,
    };

    explicit Light(Type type = Type::Point) : type(type) {}

    Type type;
    Color color = kWhite;
    /// At 1, a surface close by that faces the light shows its own colour.
    float intensity = 1;
    /// Where it has faded to nothing.
    float range = 8;
    /// The whole width of a spot's cone.
    float spotAngle = 50;
};

} // namespace drennholt
