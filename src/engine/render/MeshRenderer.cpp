/*
 * Holds the parts to be drawn, and puts off two costs until someone asks: building meshes, which
 * `Parts` does, and copying materials, which `MaterialInstances` does. Both write their results
 * back into `parts`.
 */
#include "engine/render/MeshRenderer.h"

namespace drennholt {

void MeshRenderer::SetParts(std::vector<MeshPart> newParts, MakeMesh makeMesh) {
    parts = std::move(newParts);
    pendingMeshes = std::move(makeMesh);
}

const std::vector<MeshPart>& MeshRenderer::Parts() const {
    if (pendingMeshes) {
        for (std::size_t index = 0; index < parts.size(); ++index)
            parts[index].mesh = pendingMeshes(index);
        pendingMeshes = nullptr;
    }
    return parts;
}

std::vector<std::shared_ptr<Material>> MeshRenderer::MaterialInstances() {
    instances.resize(parts.size());
    // A part that already holds its own copy is skipped. A new material from `SetParts` differs
    // from the old copy, so it is copied afresh.
    for (std::size_t index = 0; index < parts.size(); ++index)
        if (parts[index].material != instances[index])
            parts[index].material = instances[index] = std::make_shared<Material>(*parts[index].material);
    return instances;
}

float MeshRenderer::BlendShapeWeight(std::string_view name) const {
    const auto found = weights.find(name);
    return found == weights.end() ? 0 : found->second;
}

void MeshRenderer::SetBlendShapeWeight(std::string_view name, float weight) {
    weights.insert_or_assign(std::string(name), weight);
}

} // namespace drennholt
