/*
 * Works out a mesh's bounds, as a whole and for each bone, and the areas of its triangles.
 */
#include "engine/render/Mesh.h"

#include <fmt/core.h>

#include <stdexcept>

namespace drennholt {

void Mesh::UpdateBounds() {
    bounds = {};
    for (const Vertex& vertex : vertices)
        bounds.Include(vertex.position);

    boneBounds.clear();
    for (std::size_t vertex = 0; vertex < skin.size(); ++vertex)
        for (int slot = 0; slot < 4; ++slot) {
            const std::size_t bone = skin[vertex].bones[slot];
            // Comes before the test of the weight, so a bad bone number fails even in an unused
            // slot.
            if (bone >= kMaxBones)
                throw std::length_error(fmt::format("A mesh may have at most {} bones.", kMaxBones));
            // Unused slots name bone 0 by default, and would stretch its bounds over the whole
            // mesh.
            if (skin[vertex].weights[slot] <= 0)
                continue;
            boneBounds.resize(std::max(boneBounds.size(), bone + 1));
            boneBounds[bone].Include(vertices[vertex].position);
        }
}

// Legs of 2 and 3 at a right angle give a length of 3.
Vec3 Mesh::AreaVector(std::size_t firstIndex) const {
    const auto corner = [&](int which) { return vertices[indices[firstIndex + which]].position; };
    return glm::cross(corner(1) - corner(0), corner(2) - corner(0)) / 2.0f;
}

} // namespace drennholt
