#pragma once

#include "engine/render/Mesh.h"

#include <vector>

namespace drennholt {

enum class UvMode {
    /// Seen straight on from the nearest side, in metres.
    Metres,
    /// The same, but the whole texture fits each side.
    Fit,
    /// Once round, and once from end to end: the label on a bottle.
    Wrap,
};

/// A skin stretched over a row of rings, which is what every made shape comes down to. All rings have the
/// same number of points, and cross(along a ring, towards the next ring) points outward.
struct Loft {
    Bounds GetBounds() const;
    Mesh BuildMesh() const;

    /// A single one makes a flat face.
    std::vector<std::vector<Vec3>> rings;
    /// The first and last rings get a flat face.
    bool capped = true;
    /// Faces that meet at a greater angle show an edge. A bevel and an octagon are smooth, a hexagon is not.
    float crease = 57;
    UvMode uvMode = UvMode::Metres;
    /// The part of the texture that is fitted or wrapped.
    Rect region{{0, 0}, {1, 1}};
};

/// Whichever of the six directions along the axes is closest.
Vec3 NearestAxis(Vec3 direction);

} // namespace drennholt
