#pragma once

#include "engine/core/DataNode.h"
#include "engine/render/Bitmap.h"

namespace drennholt {

/// One layer of stains, grime or speckle over a texture. It tiles, as the texture does.
struct Wear {
    /// Has the fields below, all optional.
    static Wear From(const DataNode& node);

    void ApplyTo(Bitmap& bitmap) const;

    /// Its alpha is how strongly it covers.
    Color color{0.2f, 0.15f, 0.1f, 0.3f};
    /// Patches across and down one repeat: [3, 3] for stains, [24, 2] for runs, [128, 128] for speckle.
    Vec2 patches{4, 4};
    /// Roughly the share of the texture that is covered.
    float coverage = 0.4f;
    /// From 0, a sharp edge, to 1, a cloud.
    float softness = 0.5f;
    /// From 0 to 1: how much of it gathers at the edge of a patch, as where water has dried.
    float rim = 0;
    int seed = 0;
};

} // namespace drennholt
