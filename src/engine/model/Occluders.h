#pragma once

#include "engine/model/VoxelGrid.h"
#include "engine/render/Mesh.h"

namespace drennholt {

/// A model's surfaces as voxels, to tell how much of its surroundings each vertex can see.
class Occluders {
public:
    /// Of all the meshes that will be added.
    explicit Occluders(const Bounds& bounds);

    void Add(const Mesh& mesh);

    /// Darkens the vertices in creases and under overhangs. At `strength` 1, a buried one turns black.
    void Shade(Mesh& mesh, float strength) const;

private:
    float Occlusion(Vec3 position, Vec3 normal) const;

    VoxelGrid<std::uint8_t> solid;
    std::vector<Vec3> directions;
};

} // namespace drennholt
