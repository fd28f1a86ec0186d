#pragma once

#include "engine/render/bake/BakedScenery.h"
#include "engine/render/bake/Patch.h"

namespace drennholt {

/// Packs the charts into the light map, and joins the patches into batches.
void BatchPatches(std::span<const Patch> patches, BakedScenery& baked);

} // namespace drennholt
