/*
 * Turns a recipe into meshes, one for each batch. Bodies are appended first, then solids, and the
 * skin grows in step with the vertices. Once all parts are in, the brushes are applied and the
 * bounds updated. Creases are darkened last, since that needs the whole model.
 */
#include "engine/model/Recipe.h"

#include "engine/model/Occluders.h"
#include "engine/model/RecipeReader.h"
#include "engine/render/MeshBuilder.h"

namespace drennholt {

namespace {

SkinWeights WeightsOf(const Recipe::Solid& solid, std::span<const Recipe::Body> bodies, Vec3 point) {
    // A stiff solid follows its one bone. A supple one takes, point by point, the weights of the
    // body nearest to that point.
    if (!solid.supple || bodies.empty())
        return {{static_cast<std::uint8_t>(solid.bone)}};
    const auto distance = [point](const Recipe::Body& body) { return body.flesh.Distance(point); };
    return std::ranges::min_element(bodies, {}, distance)->flesh.WeightsAt(point);
}

void BakeOcclusion(const Recipe& recipe, std::vector<Mesh>& meshes) {
    Bounds bounds;
    for (const Mesh& mesh : meshes)
        for (const Vertex& vertex : mesh.vertices)
            bounds.Include(vertex.position);
    if (bounds.IsEmpty())
        return;

    Occluders occluders(bounds);
    // Two passes, so that a mesh is also darkened by the batches that come after it.
    for (std::size_t batch = 0; batch < meshes.size(); ++batch)
        if (recipe.batches[batch].material->blend == BlendMode::Opaque)
            occluders.Add(meshes[batch]);
    for (std::size_t batch = 0; batch < meshes.size(); ++batch)
        if (!recipe.batches[batch].material->unlit)
            occluders.Shade(meshes[batch], recipe.occlusion);
}

} // namespace

Recipe Recipe::Read(const DataNode& file) {
    return std::move(RecipeReader(file).recipe);
}

std::vector<Mesh> Recipe::BuildMeshes() const {
    std::vector<MeshBuilder> builders(batches.size());
    // The number of skins is also the index of the next vertex without one. After a body of 100
    // vertices, a solid's weights start at vertex 100, so this must run after each `Append`,
    // before the next part adds its own. Without a skeleton it adds nothing.
    const auto skinNewVertices = [this](Mesh& mesh, const auto& weightsAt) {
        while (skeleton && mesh.skin.size() < mesh.vertices.size())
            mesh.skin.push_back(weightsAt(mesh.vertices[mesh.skin.size()].position));
    };

    for (const Body& body : bodies) {
        MeshBuilder& builder = builders[body.batch];
        builder.Append(body.flesh.BuildMesh(batches[body.batch].material->texture != nullptr));
        skinNewVertices(builder.mesh, [&](Vec3 point) { return body.flesh.WeightsAt(point); });
    }
    for (const Solid& solid : solids) {
        MeshBuilder& builder = builders[solid.batch];
        builder.Append(solid.loft.BuildMesh(), solid.matrix, solid.color);
        skinNewVertices(builder.mesh, [&](Vec3 point) { return WeightsOf(solid, bodies, point); });
    }

    std::vector<Mesh> meshes;
    for (MeshBuilder& builder : builders) {
        for (const Brush& brush : brushes)
            brush.ApplyTo(builder.mesh);
        builder.mesh.UpdateBounds();
        meshes.push_back(std::move(builder.mesh));
    }
    if (occlusion > 0)
        BakeOcclusion(*this, meshes);
    return meshes;
}

} // namespace drennholt
