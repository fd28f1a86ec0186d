/*
 * Turns lit patches into the batches and the light map that are drawn. `Pack` first gives each
 * chart its place in one bitmap; then patches are grouped by cell, material and kind of light, and
 * `Append` joins each group into one mesh. Its vertices carry either a place in the light map or
 * the encoded light itself, which is why the two kinds never share a batch.
 */
#include "engine/render/bake/Batching.h"

#include "engine/render/Shading.h"

#include <map>

namespace drennholt {

namespace {

/// Smaller cells cull better, and take more draw calls.
constexpr float kCellSize = 8;
constexpr int kNarrowestLightMap = 512;

// Light of 1 is stored as 0.5, and light of 4 as 1, where it is cut off. Black has no flickering
// share, which avoids dividing by 0.
Vec4 Encode(Vec4 light) {
    const float brightness = Brightness(light);
    return {glm::min(glm::sqrt(Vec3(light)) / kBrightestBakedLight, 1.0f),
            brightness > 0 ? Clamp01(light.w / brightness) : 0};
}

struct LightMap {
    Bitmap pixels;
    /// By patch: where its chart's first texel is.
    std::vector<glm::ivec2> corners;
};

/// In shelves, the tallest first. Nothing is sampled beyond a chart's outer texels, so they need no gaps.
LightMap Pack(std::span<const Patch> patches) {
    std::vector<std::size_t> order;
    std::size_t texels = 0;
    for (std::size_t index = 0; index < patches.size(); ++index)
        if (patches[index].chart) {
            order.push_back(index);
            texels += patches[index].light.size();
        }
    // Stable, so that charts of equal height keep the order of the patches and the map comes out
    // the same each time.
    std::ranges::stable_sort(order, std::greater(), [&](std::size_t i) { return patches[i].chart->size.y; });

    // About as wide as a square that holds all the texels: 360,000 of them give 600.
    const int width = std::max(kNarrowestLightMap, static_cast<int>(std::sqrt(texels)));
    LightMap map{.corners = std::vector(patches.size(), glm::ivec2(0))};
    glm::ivec2 next{};
    // Starts at 1, so that even without charts there is a bitmap with pixels in it.
    int height = 1;
    for (const std::size_t index : order) {
        const glm::ivec2 size = patches[index].chart->size;
        // The chart does not fit on this shelf. The next one starts below everything placed so
        // far, and as the tallest come first, later charts on a shelf do not deepen it.
        if (next.x + size.x > width)
            next = {0, height};
        map.corners[index] = next;
        next.x += size.x;
        height = std::max(height, next.y + size.y);
    }

    map.pixels = Bitmap(width, height);
    for (const std::size_t index : order) {
        const Chart& chart = *patches[index].chart;
        for (int y = 0; y < chart.size.y; ++y)
            for (int x = 0; x < chart.size.x; ++x) {
                const Vec4 texel = Encode(patches[index].light[chart.IndexOf({x, y})]);
                map.pixels.Set(map.corners[index].x + x, map.corners[index].y + y,
                               {texel.r, texel.g, texel.b, texel.a});
            }
    }
    return map;
}

/// The colour is in the vertices by now, so materials that differ in nothing else can share a batch.
std::size_t Intern(std::vector<std::shared_ptr<const Material>>& materials, Material material) {
    material.color = kWhite;
    material.mottle = 0;
    for (std::size_t index = 0; index < materials.size(); ++index)
        if (*materials[index] == material)
            return index;
    materials.push_back(std::make_shared<const Material>(std::move(material)));
    return materials.size() - 1;
}

std::array<int, 2> CellOf(Vec3 point, const Floorplan& floorplan) {
    // The room's number alone; the second number is unused here.
    if (!floorplan.IsEmpty())
        return {static_cast<int>(floorplan.RoomAt(point)), 0};
    // Floored and not truncated, or the cells on both sides of 0 would merge: (-3, 5, 20) falls in
    // cell (-1, 2). Height is ignored.
    const glm::ivec3 cell = glm::floor(point / kCellSize);
    return {cell.x, cell.z};
}

void Append(Mesh& batch, const Patch& patch, Vec2 corner, Vec2 mapSize) {
    // Must come before the vertices are added, while their count is still the offset for this
    // patch's indices.
    for (const std::uint32_t index : patch.mesh.indices)
        batch.indices.push_back(batch.vertices.size() + index);
    for (std::size_t index = 0; index < patch.mesh.vertices.size(); ++index) {
        const Vertex& vertex = batch.vertices.emplace_back(patch.mesh.vertices[index]);
        // The half moves to a texel's centre: corner 10 and texel 3 in a map 512 wide give 13.5 /
        // 512. Without a chart, the patch has a light for each vertex.
        batch.bakedLight.push_back(
            patch.chart ? Vec4((corner + patch.chart->TexelAt(vertex.position) + 0.5f) / mapSize, 0, 0)
                        : Encode(patch.light[index]));
    }
}

} // namespace

void BatchPatches(std::span<const Patch> patches, BakedScenery& baked) {
    struct Key {
        std::array<int, 2> cell;
        std::size_t material;
        bool lightMapped;
        // Gives the map its order, and so the batches theirs, whatever the addresses of the
        // materials.
        auto operator<=>(const Key&) const = default;
    };

    LightMap map = Pack(patches);
    std::vector<std::shared_ptr<const Material>> materials;
    std::map<Key, std::vector<std::size_t>> groups;
    for (std::size_t index = 0; index < patches.size(); ++index) {
        const Patch& patch = patches[index];
        const Key key{CellOf(patch.mesh.bounds.Center(), baked.floorplan), Intern(materials, *patch.material),
                      patch.chart.has_value()};
        groups[key].push_back(index);
    }

    for (const auto& [key, group] : groups) {
        std::size_t vertexCount = 0;
        for (const std::size_t index : group)
            vertexCount += patches[index].mesh.vertices.size();
        Mesh mesh;
        mesh.vertices.reserve(vertexCount);
        mesh.bakedLight.reserve(vertexCount);
        for (const std::size_t index : group)
            Append(mesh, patches[index], map.corners[index], {map.pixels.width, map.pixels.height});
        mesh.UpdateBounds();
        baked.batches.push_back(
            {{std::make_shared<const Mesh>(std::move(mesh)), materials[key.material]}, key.lightMapped});
    }
    baked.lightMap =
        std::make_shared<const Texture>(std::move(map.pixels), TextureOptions{.alphaIsOpacity = false});
}

} // namespace drennholt
