#pragma once

#include "engine/render/LightProbes.h"
#include "engine/render/bake/LampLight.h"
#include "engine/render/bake/LightBlockers.h"
#include "engine/render/bake/Patch.h"

#include <span>

namespace drennholt {

/// Adds what comes straight from the lamps, with soft shadows.
void AddLampLight(Patch& patch, std::span<const LampLight> lamps, const LightBlockers& walls);

/// Adds the ambient light and what the probes have caught of the bounce, then darkens corners and mottles.
void AddSoftLight(Patch& patch, Vec3 ambient, const LightProbes& bounce, const LightBlockers& walls,
                  float texelSize);

} // namespace drennholt
