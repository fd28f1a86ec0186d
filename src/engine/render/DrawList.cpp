/*
 * Collects triangles in shared vertex and index arrays and cuts the indices into batches by
 * texture and clip. Rectangles become quads and quads become triangles, so `AddTriangles` alone
 * decides on batches.
 */
#include "engine/render/DrawList.h"

namespace drennholt {

void DrawList::AddTriangles(std::span<const Vertex> added, std::span<const std::uint32_t> corners,
                            const std::shared_ptr<const Texture>& texture) {
    if (corners.empty())
        return;
    // Only the last batch can be extended, which keeps the drawing order: textures A, B, A make
    // three batches.
    if (batches.empty() || batches.back().texture != texture || batches.back().clip != clip)
        batches.push_back({texture, clip, static_cast<std::uint32_t>(indices.size())});
    batches.back().indexCount += corners.size();

    // Taken before the insertion: with 4 vertices present, corner 2 becomes index 6.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), added.begin(), added.end());
    for (const std::uint32_t corner : corners)
        indices.push_back(first + corner);
}

void DrawList::AddQuad(const std::array<Vertex, 4>& corners, const std::shared_ptr<const Texture>& texture) {
    static constexpr std::array<std::uint32_t, 6> kTriangles{0, 1, 2, 0, 2, 3};
    AddTriangles(corners, kTriangles, texture);
}

void DrawList::AddRect(const Rect& rect, Color color, const std::shared_ptr<const Texture>& texture,
                       const Rect& uv) {
    AddQuad({{{rect.min, uv.min, color},
              {{rect.max.x, rect.min.y}, {uv.max.x, uv.min.y}, color},
              {rect.max, uv.max, color},
              {{rect.min.x, rect.max.y}, {uv.min.x, uv.max.y}, color}}},
            texture);
}

// The clip goes back to none as well, so it must be set anew after this.
void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    clip = kNoClip;
}

} // namespace drennholt
