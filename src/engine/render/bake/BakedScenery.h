#pragma once

#include "engine/render/LightProbes.h"
#include "engine/render/Scenery.h"
#include "engine/render/bake/LightBlockers.h"

#include <stop_token>

namespace drennholt {

/// Scenery as it is drawn. Baked light is stored as a share of `kBrightestBakedLight`, in sRGB, with the
/// share of it that flickers in alpha.
struct BakedScenery {
    /// What lies close together and looks alike.
    struct Batch {
        MeshPart part;
        bool lightMapped = false;
    };

    std::vector<Batch> batches;
    std::shared_ptr<const Texture> lightMap;
    LightProbes probes;
    LightBlockers walls;
    Floorplan floorplan;
    /// Without the dead ones.
    std::vector<Lamp> lamps;
};

/// Touches no device, so any thread may call it, and shares the work among a few threads of its own. The
/// result depends on the scenery alone. When stopped, it soon returns with nothing.
BakedScenery Bake(const Scenery& scenery, const std::stop_token& stop = {});

} // namespace drennholt
