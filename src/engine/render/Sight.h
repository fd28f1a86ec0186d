#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/View.h"

#include <span>
#include <vector>

namespace drennholt {

/// What a view can still see past the walls put up so far. Indoors that is little, and without a GPU the
/// triangles behind walls would take as long as the picture itself.
///
/// It keeps a coarse depth picture: fine across, since the gaps in a building are upright, and a few dozen
/// rows down. What shows only through a gap smaller than that may be missed.
class Sight {
public:
    explicit Sight(const View& view);

    /// Puts up the large, front-facing triangles of a mesh in world space.
    void AddWalls(const Mesh& mesh);
    bool Sees(const Bounds& bounds) const;

private:
    void AddWall(const std::array<Vec3, 3>& corners);
    void Fill(std::span<const Vec3> polygon);

    View view;
    /// One over the depth, which is linear across a flat wall; 0 where there is none.
    std::vector<float> nearness;
};

} // namespace drennholt
