#pragma once

#include "engine/set/RoomStyle.h"

namespace drennholt {

/// Masonry that stands in a room and is finished as one is: a wall, a pillar, a step, a beam.
struct Block {
    std::vector<MeshPart> Parts() const;

    Bounds box;
    std::shared_ptr<const RoomStyle> style;
    /// Its underside is cut away to half an ellipse, as wide as its longer side and as high as it is.
    bool arched = false;
};

} // namespace drennholt
