#pragma once

#include "engine/model/Flesh.h"

#include <array>
#include <vector>

// Flesh becomes a mesh in three steps: a fine and even surface is found, cut along the borders between its
// colours, and then thinned out wherever that changes it least.

namespace drennholt {

/// Closed, with no point given twice.
struct Surface {
    struct Point {
        Vec3 position;
        Vec3 normal;
    };

    struct Triangle {
        std::array<int, 3> corners;
        /// As `Flesh::ShapeShowing` gives it.
        int shape = 0;
    };

    std::vector<Point> points;
    std::vector<Triangle> triangles;
};

/// One point in each cell that the surface passes through ("surface nets").
Surface FindSurface(const Flesh& flesh, float cell);

/// Splits triangles so that each is of one colour, and notes which.
void CutColorBorders(Surface& surface, const Flesh& flesh);

/// Collapses edges until there are that many triangles, or none can go without folding the surface. It keeps
/// the shape and the colour borders, and enough points along a straight limb to bend it. Unused points stay.
void Simplify(Surface& surface, int triangles);

} // namespace drennholt
