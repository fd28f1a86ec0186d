#pragma once

#include "engine/core/Color.h"
#include "engine/render/SphericalHarmonics.h"
#include "engine/scene/Component.h"

namespace drennholt {

/// For working on a scene's light: Y lights its probes anew from its moving lights alone, once. Nobody
/// should find it in a shipped scene.
class LightProbeRuntime : public Component {
public:
    /// Added to every probe.
    Color m_Ambient = kBlack;

    /// A point light seen from a probe, fading with the square of its distance over its range.
    static void SHAddPointLight(SphericalHarmonics& probe, Vec3 probePosition, Vec3 lightPosition,
                                float range, Color color, float intensity);

private:
    void OnFrame() override;
    Routine BakeProbes();

    bool busy = false;
};

} // namespace drennholt
