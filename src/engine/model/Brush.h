#pragma once

#include "engine/render/Mesh.h"

#include <string>

namespace drennholt {

/// One stroke of a blend shape. It moves and swells all that lies within an ellipsoid: fully in the inner
/// half, and less and less towards the rim.
struct Brush {
    /// Adds the stroke to the mesh's blend shape of that name, unless it touches nothing.
    void ApplyTo(Mesh& mesh) const;

    std::string blendShape;
    /// From the brush's own space, which the fields below are in, to the mesh's.
    Mat4 matrix{1};
    Vec3 radii{1};
    Vec3 move{};
    Vec3 grow{1};
};

} // namespace drennholt
