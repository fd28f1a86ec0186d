#include "engine/render/Noise.h"

namespace drennholt {

namespace {

template <class Vector>
Vector Smooth(Vector t) {
    return t * t * (3.0f - 2.0f * t);
}

/// Blends the values at the corners of a square.
float BlendCorners(glm::uvec2 low, glm::uvec2 high, Vec2 t, std::uint32_t seed) {
    return Lerp(Lerp(HashNoise(low.x, low.y, seed), HashNoise(high.x, low.y, seed), t.x),
                Lerp(HashNoise(low.x, high.y, seed), HashNoise(high.x, high.y, seed), t.x), t.y);
}

} // namespace

float HashNoise(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t hash = a * 0x8da6b343u + b * 0xd8163841u + c * 0xcb1ab31fu + 0x9e3779b9u;
    hash = (hash ^ (hash >> 16)) * 0x7feb352du;
    hash = (hash ^ (hash >> 15)) * 0x846ca68bu;
    return static_cast<float>(hash >> 8) * 0x1p-24f;
}

float SmoothNoise(Vec3 point) {
    const Vec3 floor = glm::floor(point);
    const glm::uvec3 cell{glm::ivec3(floor)};
    const Vec3 t = Smooth(point - floor);
    return Lerp(BlendCorners(cell, cell + 1u, t, cell.z), BlendCorners(cell, cell + 1u, t, cell.z + 1), t.z);
}

float TilingNoise(Vec2 uv, glm::ivec2 cells, int layers, std::uint32_t seed) {
    constexpr float kRoughness = 0.6f;
    float sum = 0;
    float totalWeight = 0;
    float weight = 1;
    for (int layer = 0; layer < layers; ++layer, cells *= 2, weight *= kRoughness) {
        // Each layer is shifted, or their grids would line up and show.
        const Vec2 point = uv * Vec2(cells) + HashNoise(seed, layer);
        const glm::ivec2 cell(point);
        sum += weight * BlendCorners(cell % cells, (cell + 1) % cells, Smooth(point - Vec2(cell)),
                                     seed * layers + layer);
        totalWeight += weight;
    }
    return sum / totalWeight;
}

} // namespace drennholt
