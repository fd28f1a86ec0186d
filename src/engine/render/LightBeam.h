#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace drennholt {

/// The dust in a cone of light, along its object's forward axis. It lights nothing.
class LightBeam : public Component {
public:
    Color color = kWhite;
    /// What it adds to the picture where it is thickest: 0.1 is faint.
    float intensity = 0.1f;
    float length = 5;
    /// The whole width of the cone, and the radius that it starts with.
    float angle = 40;
    float startRadius = 0.03f;
};

} // namespace drennholt
