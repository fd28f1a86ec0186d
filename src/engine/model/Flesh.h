#pragma once

#include "engine/model/FleshShape.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace drennholt {

/// Soft shapes melted into one body, in their order, as a signed distance field.
struct Flesh {
    float Distance(Vec3 point) const;
    /// Outward, and blind to anything much smaller than a cell.
    Vec3 Normal(Vec3 point, float cell) const;
    /// The shape whose colour shows at a point of the surface. Shapes of one colour count as the first of
    /// them.
    int ShapeShowing(Vec3 point) const;
    Color Stained(Color color, Vec3 point) const;
    /// The bones of the nearest shapes, mixed where they are about as near as each other.
    SkinWeights WeightsAt(Vec3 point) const;

    /// Of the shapes that are added; fillets and lumps may reach a little beyond.
    Bounds GetBounds() const;

    /// Without a skin. A mesh that is not `textured` has no uv, and so needs fewer vertices.
    Mesh BuildMesh(bool textured) const;

    /// The first is added, and all that are added have a colour.
    std::vector<FleshShape> shapes;
    Vec3 lumpSize{1};
    float lumpDepth = 0;
    /// The mesh has at most about this many.
    int triangles = 2000;
    /// The size of the smallest detail that survives; 0 for one that suits the number of triangles.
    float cell = 0;
    /// The larger, the further a joint's bend spreads.
    float give = 0.012f;
};

} // namespace drennholt
