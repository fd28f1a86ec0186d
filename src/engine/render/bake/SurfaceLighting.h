#pragma once

#include "engine/render/LightProbes.h"
#include "engine/render/bake/LampLight.h"
#include "engine/render/bake/Occluders.h"
#include "engine/render/bake/Surface.h"

#include <span>

namespace drennholt {

/// Adds what comes straight from the lamps, with soft shadows.
void AddLampLight(Surface& surface, std::span<const LampLight> lamps, const Occluders& walls);

/// Adds the ambient light and what the probes have caught of the bounce, then darkens corners and mottles.
void AddSoftLight(Surface& surface, Vec3 ambient, const LightProbes& bounce, const Occluders& walls,
                  float texelSize);

} // namespace drennholt
