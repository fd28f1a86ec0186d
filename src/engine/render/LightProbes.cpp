/*
 * Lays a grid of probes through a box, x fastest, then y, then z, and blends the eight around a
 * point, with those that are buried or behind a wall counting for almost nothing.
 */
#include "engine/render/LightProbes.h"

#include "engine/render/bake/LightBlockers.h"

namespace drennholt {

namespace {

constexpr float kClosestSpacing = 1.2f;
constexpr float kMostProbes = 12000;

// A hidden or buried probe still counts for a trace, so that a nook from which none is seen is not black.
constexpr float kHiddenWeight = 1e-3f;
constexpr float kBuriedWeight = 1e-6f;
constexpr float kLeastNearness = 0.02f;

} // namespace

LightProbes::LightProbes(const Bounds& bounds) {
    if (bounds.IsEmpty())
        return;
    // A flat box still gets one layer of probes.
    const Vec3 size = glm::max(bounds.Size(), kClosestSpacing);
    // A place of 120 by 3 by 120 gets a spacing of about 1.53, so 79 * 2 * 79 = 12482 probes:
    // rounding up can pass `kMostProbes` a little.
    counts = glm::ceil(size / std::max(kClosestSpacing, std::cbrt(size.x * size.y * size.z / kMostProbes)));
    spacing = size / Vec3(counts);
    for (int z = 0; z < counts.z; ++z)
        for (int y = 0; y < counts.y; ++y)
            for (int x = 0; x < counts.x; ++x)
                probes.push_back({bounds.min + (Vec3(x, y, z) + 0.5f) * spacing});
}

LightProbe LightProbes::Sample(Vec3 point, const LightBlockers& walls) const {
    LightProbe blend{point};
    if (probes.empty())
        return blend;

    // A point beyond the outermost probes takes the light at the edge.
    const Vec3 cell = glm::clamp((point - probes[0].position) / spacing, Vec3(0), Vec3(counts - 1));
    const glm::ivec3 low(cell);
    // With no share at 0, even eight buried probes leave a `total` above 0 to divide by.
    const Vec3 t = glm::clamp(cell - Vec3(low), kLeastNearness, 1 - kLeastNearness);
    SphericalHarmonics sum;
    float total = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::ivec3 step(corner & 1, (corner >> 1) & 1, corner >> 2);
        // At the far edge both steps land on the same probe, which does no harm to an average.
        const glm::ivec3 at = glm::min(low + step, counts - 1);
        const LightProbe& probe = probes[(at.z * counts.y + at.y) * counts.x + at.x];
        const Vec3 nearness = glm::mix(1.0f - t, t, Vec3(step));
        float weight = nearness.x * nearness.y * nearness.z;
        if (probe.buried)
            weight *= kBuriedWeight;
        else if (walls.Block(point, probe.position))
            weight *= kHiddenWeight;
        sum.Add(probe.light, weight);
        blend.flickerShare += probe.flickerShare * weight;
        total += weight;
    }
    blend.light.Add(sum, 1 / total);
    blend.flickerShare /= total;
    return blend;
}

} // namespace drennholt
