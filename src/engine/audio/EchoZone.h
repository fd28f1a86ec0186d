#pragma once

#include "engine/audio/MixerGroup.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace drennholt {

/// Gives the world's sounds an echo while the listener is within a box in world space, and takes it away
/// again afterwards. Zones must not overlap.
class EchoZone : public Component {
public:
    EchoZone(const Bounds& bounds, float echo, const Acoustics& acoustics)
        : bounds(bounds), otherEcho(echo), otherAcoustics(acoustics) {}

private:
    void OnFrame() override;
    void OnDisable() override { SetInside(false); }
    void SetInside(bool value);

    Bounds bounds;
    /// The zone's own while the listener is outside it, and what the mixer had before while it is inside.
    float otherEcho;
    Acoustics otherAcoustics;
    bool inside = false;
};

} // namespace drennholt
