/*
 * Lights scenery ahead of time. `Bake` runs a `Baker` once: it cuts the pieces into patches, makes
 * blockers of their triangles, lights the patches from the lamps, lets probes catch what the
 * patches throw back, and gives the patches that soft light before batching them. Each stage reads
 * what the one before it wrote, and shares its items among threads through `ForEach`. Work is
 * stored by item and not by the order of finishing, so the threads' timing does not show in the
 * result.
 */
#include "engine/render/bake/BakedScenery.h"

#include "engine/render/Shading.h"
#include "engine/render/bake/Batching.h"
#include "engine/render/bake/PatchLighting.h"

#include <atomic>
#include <future>
#include <map>
#include <thread>

namespace drennholt {

namespace {

/// The game goes on meanwhile, and needs the other cores.
constexpr unsigned kMostThreads = 4;

/// A larger place gets coarser texels, so that the bake takes about as long whatever its size.
constexpr float kTexelBudget = 250'000;
constexpr float kFinestTexel = 0.1f;
/// In square texels: the shadow of a smaller triangle would not show.
constexpr float kSmallestOccluder = 0.04f;

constexpr int kBounceRays = 64;
constexpr float kBounceReach = 14;
/// The few rays that find the bright patch beside a lamp would otherwise make blotches.
constexpr float kBrightestBounce = 1.5f;
/// Stands in for the bounces after the first.
constexpr float kLaterBounces = 1.4f;
/// A probe that happens to lie beside a lamp must not light up everything around it.
constexpr float kStrongestLampAtProbe = 1.6f;

// A matrix that doubles every length has a determinant of 8, and 8 to the power 2/3 is 4, the
// growth in area. A total of 10,000 square metres gives texels of 0.2; below 2,500 the finest size
// holds.
float TexelSize(const Scenery& scenery) {
    std::map<const Mesh*, float> areas;
    float total = 0;
    for (const Scenery::Piece& piece : scenery.pieces) {
        const Mesh& mesh = *piece.part.mesh;
        const auto [area, isNew] = areas.try_emplace(&mesh, 0.0f);
        for (std::size_t first = 0; isNew && first < mesh.indices.size(); first += 3)
            area->second += Length(mesh.AreaVector(first));
        total += area->second * std::pow(std::abs(glm::determinant(Mat3(piece.matrix))), 2.0f / 3);
    }
    return std::max(kFinestTexel, std::sqrt(total / kTexelBudget));
}

// The squared radius on the disc becomes the height, from 1 at the centre to -1 at the rim. Equal
// areas of the disc thus become equal areas of the sphere.
Vec3 PointOnSphere(int index, int count) {
    const Vec2 disc = PointOnDisc(index, count);
    const float height = 1 - 2 * LengthSquared(disc);
    const Vec2 around = Normalized(disc) * std::sqrt(1 - height * height);
    return {around.x, height, around.y};
}

class Baker {
public:
    Baker(const Scenery& scenery, std::stop_token stop)
        : scenery(scenery), stop(std::move(stop)), texelSize(TexelSize(scenery)) {
        for (const Lamp& lamp : scenery.lamps)
            if (lamp.state != Lamp::State::Dead) {
                baked.lamps.push_back(lamp);
                lamps.emplace_back(lamp);
            }
        for (int ray = 0; ray < kBounceRays; ++ray)
            bounceDirections.push_back(PointOnSphere(ray, kBounceRays));
    }

    // Callable once, on a temporary, because it moves the result out.
    BakedScenery Run() && {
        MeasureTextures();
        Cut();
        RaiseWalls();
        // Needs the walls for shadows, and must come before the probes catch the bounce, which
        // they read from the patches' light.
        ForLitPatches([this](Patch& patch) { AddLampLight(patch, lamps, baked.walls); });
        baked.probes = LightProbes(scenery.WorldBounds());
        ForEach(baked.probes.probes, [this](LightProbe& probe) { CatchBounce(probe); });
        ForLitPatches([this](Patch& patch) {
            AddSoftLight(patch, ToLinear(scenery.ambient), baked.probes, baked.walls, texelSize);
        });
        // Last, since it adds direct lamplight and ambient light to the probes. Any earlier, the
        // soft light would be given probes that hold more than the bounce.
        ForEach(baked.probes.probes, [this](LightProbe& probe) { CatchLamps(probe); });
        // After a stop, some items may have been skipped, so nothing half done is handed out.
        if (stop.stop_requested())
            return {};
        // Before batching, which groups by room when there is a floorplan.
        baked.floorplan = scenery.floorplan;
        BatchPatches(patches, baked);
        return std::move(baked);
    }

private:
    /// What one of the walls' triangles belongs to.
    struct Owner {
        // Points into `patches`, which must not grow or be reordered once the walls are up.
        const Patch* patch;
        std::uint32_t vertex;
        Vec3 albedo;
    };

    // Calls `work` once for each item, on several threads at once, so it may write only to its own
    // item. After a stop, no new items are begun.
    template <class Item, class Work>
    void ForEach(std::vector<Item>& items, Work work) const {
        std::atomic<std::size_t> next = 0;
        const auto takeTurns = [&] {
            for (std::size_t index = next++; index < items.size() && !stop.stop_requested(); index = next++)
                work(items[index]);
        };
        std::vector<std::future<void>> others;
        // `hardware_concurrency` may be 0 when it is not known; then this thread does everything.
        for (unsigned thread = 1; thread < std::min(kMostThreads, std::thread::hardware_concurrency());
             ++thread)
            others.push_back(std::async(std::launch::async, takeTurns));
        takeTurns();
        // Waits for the thread, and throws here whatever its work threw.
        for (std::future<void>& other : others)
            other.get();
    }

    template <class Work>
    void ForLitPatches(Work work) {
        ForEach(patches, [&work](Patch& patch) {
            if (!patch.material->unlit)
                work(patch);
        });
    }

    /// This also decodes them, which spares the first frame.
    void MeasureTextures() {
        std::vector<const Texture*> textures;
        // Entered first, so that a material without a texture counts as white and its null pointer
        // never joins the list to be measured.
        textureColors[nullptr] = Vec3(1);
        for (const Scenery::Piece& piece : scenery.pieces)
            if (textureColors.try_emplace(piece.part.material->texture.get(), 1.0f).second)
                textures.push_back(piece.part.material->texture.get());
        // The entries exist already, so the threads only write to separate values and the map
        // needs no lock.
        ForEach(textures,
                [this](const Texture* texture) { textureColors.at(texture) = texture->AverageColor(); });
    }

    void Cut() {
        // A prop stands in many places, and its faces are found once.
        std::map<const Mesh*, std::vector<Triangles>> faces;
        std::vector<const Mesh*> meshes;
        for (const Scenery::Piece& piece : scenery.pieces)
            if (faces.try_emplace(piece.part.mesh.get()).second)
                meshes.push_back(piece.part.mesh.get());
        ForEach(meshes, [&faces](const Mesh* mesh) { faces.at(mesh) = FlatFaces(*mesh); });

        // One slot for each piece, whose number is found from the slot's address. Joining the
        // slots in order afterwards keeps the patches in the order of the pieces.
        std::vector<std::vector<Patch>> byPiece(scenery.pieces.size());
        ForEach(byPiece, [&](std::vector<Patch>& cut) {
            const Scenery::Piece& piece = scenery.pieces[&cut - byPiece.data()];
            cut = CutIntoPatches(piece, faces.at(piece.part.mesh.get()), texelSize);
        });
        for (std::vector<Patch>& cut : byPiece)
            std::ranges::move(cut, std::back_inserter(patches));
    }

    void RaiseWalls() {
        std::vector<LightBlockers::Triangle> triangles;
        for (const Patch& patch : patches) {
            if (patch.material->blend != BlendMode::Opaque)
                continue;
            const Mesh& mesh = patch.mesh;
            const Vec3 textureColor = textureColors.at(patch.material->texture.get());
            for (std::size_t first = 0; first < mesh.indices.size(); first += 3) {
                // With texels of 0.1 this drops triangles under 0.0004 square metres, but only
                // from patches without a chart.
                if (!patch.chart &&
                    Length(mesh.AreaVector(first)) < kSmallestOccluder * texelSize * texelSize)
                    continue;
                const auto corner = [&](int which) { return mesh.vertices[mesh.indices[first + which]]; };
                // Both lists grow together, because a hit's triangle number is used to look up its
                // owner.
                triangles.push_back({corner(0).position, corner(1).position, corner(2).position});
                owners.push_back({&patch, mesh.indices[first], textureColor * ToLinear(corner(0).color)});
            }
        }
        baked.walls = LightBlockers(triangles);
    }

    /// The lamplight that a point of the walls throws back.
    Vec4 Reflected(const Owner& owner, Vec3 point) const {
        const std::optional<Chart>& chart = owner.patch->chart;
        Vec4 light = owner.patch->light[chart ? chart->IndexOf(chart->TexelAt(point) + 0.5f) : owner.vertex];
        // A brightness of 3 is halved. The flickering part in w shrinks with the colour, so its
        // share stays the same.
        light *= kBrightestBounce / std::max(kBrightestBounce, Brightness(light));
        return light * Vec4(owner.albedo, Brightness(owner.albedo));
    }

    void CatchBounce(LightProbe& probe) const {
        // Light from all around lights a surface with a quarter of its sum.
        const float weight = scenery.bounce * kLaterBounces * 4 / kBounceRays;
        Vec4 total{};
        int backs = 0;
        for (const Vec3 direction : bounceDirections) {
            const auto hit = baked.walls.Cast({probe.position, direction}, kBounceReach);
            if (hit && hit->front) {
                const Vec4 light =
                    Reflected(owners[hit->triangle], probe.position + direction * hit->distance);
                probe.light.AddLinearLight(direction, light * weight);
                total += light;
            } else if (hit && !owners[hit->triangle].patch->material->twoSided) {
                ++backs;
            }
        }
        // More than 16 of the 64 rays met the back of a one-sided surface. Two-sided ones are left
        // out, since their backs can be seen from open space.
        probe.buried = backs > kBounceRays / 4;
        probe.flickerShare = total.w > 0 ? Clamp01(total.w / Brightness(total)) : 0;
    }

    void CatchLamps(LightProbe& probe) const {
        // Turned from a share into an amount before other light is added. An average of 0.2 with
        // half of it flickering gives 0.1; if ambient light then raises the average to 0.4, the
        // share drops to a quarter.
        float flickering = probe.flickerShare * Brightness(probe.light.Average());
        probe.light.AddAmbientLight(scenery.ambient);
        for (const LampLight& lamp : lamps) {
            const float strength = std::min(lamp.StrengthAt(probe.position), kStrongestLampAtProbe);
            if (strength > 0 && !baked.walls.Block(probe.position, lamp.position)) {
                probe.light.AddLinearLight(Normalized(lamp.position - probe.position), lamp.light * strength);
                // A quarter, because that is what `AddLinearLight` adds to the average.
                flickering += lamp.light.w * strength / 4;
            }
        }
        probe.flickerShare = flickering > 0 ? Clamp01(flickering / Brightness(probe.light.Average())) : 0;
    }

    // Held by reference, so it must outlive the bake.
    const Scenery& scenery;
    std::stop_token stop;
    float texelSize;
    std::vector<LampLight> lamps;
    std::vector<Vec3> bounceDirections;
    std::map<const Texture*, Vec3> textureColors;
    std::vector<Patch> patches;
    std::vector<Owner> owners;
    BakedScenery baked;
};

} // namespace

BakedScenery Bake(const Scenery& scenery, const std::stop_token& stop) {
    return Baker(scenery, stop).Run();
}

} // namespace drennholt
