/*
 * Builds a cave of three rooms from a recipe and checks that its rock has no gaps and is as rough
 * as asked. The recipe fills a SetContents, the Set made from it gives the scenery, and the
 * triangles of all its pieces are then counted together, so joints between pieces are tested too.
 */
#include "engine/set/Set.h"
#include "engine/set/SetRecipe.h"

#include <gtest/gtest.h>

#include <map>

namespace drennholt {
namespace {

TEST(Rock, IsUnevenAndHasNoSeamFromRoomToRoom) {
    const DataNode file = DataNode::Parse(R"(
styles:
  cave: {floor: concrete, ground: rock, ceiling: concrete, wall: concrete, rough: {depth: 0.7, size: 2}}
rooms:
  - {from: [-3, 0, -3], to: [3, 4, 3], style: cave}
  - {from: [-1, 0, 3], to: [1, 2.5, 4.5], style: cave}
  - {from: [-2.5, -0.5, 4.5], to: [4, 3, 9], style: cave}
)",
                                          "cave.yaml");
    Kit kit(&file);
    Random random(1);
    SetContents contents;
    // Turned and far from the origin, where floats are coarser. Corners are compared exactly, so
    // neighbours must still arrive at identical positions.
    SetRecipe(file, kit).AddTo(contents, {{0.5f, 0, -300}, Euler(0, 90, 0)}, {}, random);
    const Set set(contents);

    // In a closed skin, each edge is gone along as often one way as the other.
    using Corner = std::array<float, 3>;
    std::map<std::pair<Corner, Corner>, int> edges;
    float highest = 0;
    for (const Scenery::Piece& piece : set.MakeScenery().pieces) {
        const Mesh& mesh = *piece.part.mesh;
        highest = std::max(highest, mesh.bounds.max.y);
        for (std::size_t index = 0; index < mesh.indices.size(); ++index) {
            const Vec3 a = mesh.vertices[mesh.indices[index]].position;
            // Picks the next corner within the same triangle: index 5 is followed by 3, not 6.
            const Vec3 b = mesh.vertices[mesh.indices[index / 3 * 3 + (index + 1) % 3]].position;
            // A neighbour that runs along the same edge the other way brings both counts back to
            // 0.
            ++edges[{{a.x, a.y, a.z}, {b.x, b.y, b.z}}];
            --edges[{{b.x, b.y, b.z}, {a.x, a.y, a.z}}];
        }
    }
    EXPECT_EQ(std::ranges::count_if(edges, [](const auto& edge) { return edge.second != 0; }), 0);
    // The tallest room ends at 4, and the roughness may add up to its depth of 0.7.
    EXPECT_GT(highest, 4.2f);
    EXPECT_LE(highest, 4.7f);
}

} // namespace
} // namespace drennholt
