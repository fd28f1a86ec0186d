#pragma once

#include "engine/render/bake/BakedScenery.h"
#include "engine/render/bake/Surface.h"

namespace drennholt {

/// Packs the charts into the light map, and joins the surfaces into batches.
void BatchSurfaces(std::span<const Surface> surfaces, BakedScenery& baked);

} // namespace drennholt
