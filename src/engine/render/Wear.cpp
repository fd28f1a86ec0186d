/*
 * Reads a layer of wear from data and blends it into a bitmap wherever tiling noise rises above a
 * threshold.
 */
#include "engine/render/Wear.h"

#include "engine/render/Noise.h"

namespace drennholt {

namespace {

constexpr int kMostLayers = 5;
/// Layered noise hardly ever strays further than this from a half.
constexpr float kSpread = 0.28f;
constexpr float kSharpestEdge = 0.004f;
constexpr float kRimWidth = 0.05f;

} // namespace

Wear Wear::From(const DataNode& node) {
    node.AllowOnly({"color", "patches", "coverage", "softness", "rim", "seed"});
    Wear wear;
    node.Read("color", wear.color);
    node.Read("patches", wear.patches);
    node.Read("coverage", wear.coverage);
    node.Read("softness", wear.softness);
    node.Read("rim", wear.rim);
    node.Read("seed", wear.seed);
    if (wear.patches.x < 1 || wear.patches.y < 1)
        node["patches"].Fail("there must be at least one patch each way");
    return wear;
}

void Wear::ApplyTo(Bitmap& bitmap) const {
    const Vec2 size(bitmap.width, bitmap.height);
    const Vec2 pixelsPerPatch = size / patches;
    // With 512 pixels and 4 patches, a patch is 128 wide, and its logarithm of 7 is cut to 5
    // layers. With 128 patches it is 4 wide and gets 2.
    const int layers =
        std::clamp(static_cast<int>(std::log2(std::min(pixelsPerPatch.x, pixelsPerPatch.y))), 1, kMostLayers);
    // Coverage 0 puts it at 0.78, 0.4 at 0.556 and 1 at 0.22.
    const float threshold = Lerp(0.5f + kSpread, 0.5f - kSpread, coverage);
    // Kept above 0, because smoothstep is undefined between equal edges.
    const float edge = std::max(softness * kSpread, kSharpestEdge);
    const std::vector<float> noise = TilingNoise(size, patches, layers, seed);

    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            const float depth = noise[y * bitmap.width + x] - threshold;
            if (depth <= -edge)
                continue;
            // Half at the threshold itself. With a rim of 1 it falls to nothing once the noise is
            // 0.05 past that, which leaves a ring.
            const float cover =
                glm::smoothstep(-edge, edge, depth) * (1 - rim * glm::smoothstep(0.0f, kRimWidth, depth));
            const Color under = bitmap.Get(x, y);
            bitmap.Set(x, y, Lerp(under, color, cover * color.a).WithAlpha(under.a));
        }
}

} // namespace drennholt
