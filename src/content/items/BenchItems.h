#pragma once

#include "engine/scene/Scene.h"

namespace drennholt {

/// Until there are levels to loot and a shop: the tools and a few valuables, around the lab's workbench.
void LayOutBenchItems(Scene& scene);

} // namespace drennholt
