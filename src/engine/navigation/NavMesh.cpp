/*
 * Bakes scenery into a mesh that Detour can search, using Recast for the steps between. `Bake`
 * finds the ground, traces it into flat polygons, samples the heights that these miss, and packs
 * both into a mesh of a single tile. Each step reads what the earlier ones made, so the ground has
 * to last until the heights are sampled. `RequireBaked` checks each step's outcome and carries the
 * reason for a failure. `GatherScenery` collects shapes in the form that `Bake` takes.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/internal/Ground.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/type_ptr.hpp>
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>

#include <bit>

namespace drennholt {

namespace {

/// Smaller patches of ground, in square metres, are joined to a neighbour.
constexpr float kSmallRegion = 9;
/// How far an outline may stray from the grid, in cells.
constexpr float kOutlineError = 1.1f;
/// Long, thin polygons mislead the search, which measures between the middles of their edges.
constexpr float kLongestEdge = 6;
// This and the error below are in metres, not in cells as `kOutlineError` is.
constexpr float kHeightSampleSpacing = 0.45f;
constexpr float kHeightError = 0.06f;

using Polygons = std::unique_ptr<rcPolyMesh, decltype(&rcFreePolyMesh)>;
using Heights = std::unique_ptr<rcPolyMeshDetail, decltype(&rcFreePolyMeshDetail)>;

/// Gives each connected piece of the mesh a flag of its own, so that a search can keep to what is in reach.
/// Past sixteen pieces flags are shared, and a partial path may then end somewhat short of the nearest point.
void FlagIslands(rcPolyMesh& polygons) {
    // A flag of 0 marks a polygon as not yet reached, so all of them must be 0 on entry.
    unsigned short flag = 1;
    std::vector<int> open;
    for (int seed = 0; seed < polygons.npolys; ++seed) {
        if (polygons.flags[seed] != 0)
            continue;
        // A polygon may be pushed by several neighbours before its turn comes; it then just gets
        // the same flag again. Each takes up twice `nvp` entries: with an `nvp` of 6, polygon 2
        // has its corners at 24 to 29 and its neighbours at 30 to 35.
        for (open.push_back(seed); !open.empty();) {
            const int polygon = open.back();
            open.pop_back();
            polygons.flags[polygon] = flag;
            // A polygon's corners are followed by its neighbours.
            for (const int next : std::span(polygons.polys + (2 * polygon + 1) * polygons.nvp, polygons.nvp))
                if (next != RC_MESH_NULL_IDX && polygons.flags[next] == 0)
                    open.push_back(next);
        }
        // Rotated rather than shifted, so that the bit comes round to 1 after the sixteenth piece.
        // A shift would leave 0, and the search above would push the same neighbours forever.
        flag = std::rotl(flag, 1);
    }
}

Polygons TracePolygons(rcCompactHeightfield& ground) {
    rcContext context(false);
    const std::unique_ptr<rcContourSet, decltype(&rcFreeContourSet)> outlines(rcAllocContourSet(),
                                                                              rcFreeContourSet);
    Polygons polygons(rcAllocPolyMesh(), rcFreePolyMesh);
    // Recast counts this in cells: with cells of 0.3 it is 9 / 0.09 = 100. The two zeros below
    // stand for no border and no least size, so that small patches are merged but none is dropped
    // for its size.
    const int smallRegionCells = RoundToInt(kSmallRegion / (ground.cs * ground.cs));
    RequireBaked(
        rcBuildDistanceField(&context, ground) && rcBuildRegions(&context, ground, 0, 0, smallRegionCells) &&
            rcBuildContours(&context, ground, kOutlineError, RoundToInt(kLongestEdge / ground.cs), *outlines),
        "the ground is too intricate");
    // Recast does not count an empty set of outlines as a failure, so it is caught here.
    RequireBaked(outlines->nconts > 0, "no entrance is near walkable ground");
    RequireBaked(rcBuildPolyMesh(&context, *outlines, DT_VERTS_PER_POLYGON, *polygons),
                 "it has too many corners");
    FlagIslands(*polygons);
    return polygons;
}

// The polygons are flat between their corners. This adds points wherever the ground strays from
// them by more than `kHeightError`.
Heights SampleHeights(const rcPolyMesh& polygons, const rcCompactHeightfield& ground) {
    rcContext context(false);
    Heights heights(rcAllocPolyMeshDetail(), rcFreePolyMeshDetail);
    RequireBaked(
        rcBuildPolyMeshDetail(&context, polygons, ground, kHeightSampleSpacing, kHeightError, *heights),
        "the ground is too rough");
    // Recast leaves these a cell above the ground.
    for (int vertex = 0; vertex < heights->nverts; ++vertex)
        heights->verts[3 * vertex + 1] -= ground.ch;
    return heights;
}

std::shared_ptr<dtNavMesh> Assemble(const rcPolyMesh& polygons, const rcPolyMeshDetail& heights,
                                    const NavMeshSettings& settings) {
    // Fields not named here are zero, which means no links off the mesh and a tile at the origin
    // of the tile grid.
    dtNavMeshCreateParams params{
        .verts = polygons.verts,
        .vertCount = polygons.nverts,
        .polys = polygons.polys,
        .polyFlags = polygons.flags,
        .polyAreas = polygons.areas,
        .polyCount = polygons.npolys,
        .nvp = polygons.nvp,
        .detailMeshes = heights.meshes,
        .detailVerts = heights.verts,
        .detailVertsCount = heights.nverts,
        .detailTris = heights.tris,
        .detailTriCount = heights.ntris,
        .bmin = {polygons.bmin[0], polygons.bmin[1], polygons.bmin[2]},
        .bmax = {polygons.bmax[0], polygons.bmax[1], polygons.bmax[2]},
        .walkableHeight = settings.agentHeight,
        .walkableRadius = settings.agentRadius,
        .walkableClimb = settings.stepHeight,
        .cs = polygons.cs,
        .ch = polygons.ch,
        .buildBvTree = true,
    };
    unsigned char* data = nullptr;
    int size = 0;
    RequireBaked(dtCreateNavMeshData(&params, &data, &size), "its polygons were refused");

    auto mesh = std::make_shared<dtNavMesh>();
    // With this flag the mesh takes over `data` and frees it, but only if `init` succeeds.
    // Otherwise it is still ours, and has to be freed before `RequireBaked` reports the failure.
    const bool accepted = dtStatusSucceed(mesh->init(data, size, DT_TILE_FREE_DATA));
    if (!accepted)
        dtFree(data);
    RequireBaked(accepted, "it has too many polygons");
    return mesh;
}

} // namespace

// Takes only live colliders that count as scenery and are on one of `layers`, with their shapes in
// world space.
std::vector<Shape> GatherScenery(const SceneObject& root, LayerMask layers) {
    std::vector<Shape> shapes;
    for (const Collider* collider : root.GetAllInChildren<Collider>())
        if (collider->IsLive() && collider->IsScenery() && layers.Contains(collider->Object().GetLayer()))
            shapes.push_back(collider->WorldShape());
    return shapes;
}

std::shared_ptr<const NavMesh> NavMesh::Bake(std::span<const Shape> scenery, std::span<const Vec3> entrances,
                                             const NavMeshSettings& settings) {
    const Ground ground = FindGround(scenery, entrances, settings);
    const Polygons polygons = TracePolygons(*ground);
    const Heights heights = SampleHeights(*polygons, *ground);
    const Bounds bounds{glm::make_vec3(polygons->bmin), glm::make_vec3(polygons->bmax)};
    return std::shared_ptr<const NavMesh>(new NavMesh(Assemble(*polygons, *heights, settings), bounds));
}

} // namespace drennholt
