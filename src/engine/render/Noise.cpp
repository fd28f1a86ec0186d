/*
 * Makes repeatable noise out of an integer hash. `HashNoise` gives each corner of a grid its
 * value, and the other two functions blend neighbouring corners along an eased curve:
 * `SmoothNoise` for one point in space, `TilingNoise` for a whole image in layers of ever finer
 * cells.
 */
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

struct Between {
    int low;
    int high;
    float t;
};

/// Where each pixel of a line lies among the cells. Layers are shifted, or their grids would line up and
/// show.
std::vector<Between> Positions(int pixels, int cells, float shift) {
    std::vector<Between> positions;
    for (int pixel = 0; pixel < pixels; ++pixel) {
        // With 64 pixels over 4 cells and a shift of 0.25, pixel 60 lies at 4.0: cell 4 wraps to
        // 0, and its neighbour is 1. This wrapping is what hides the seam.
        const float position = static_cast<float>(pixel * cells) / pixels + shift;
        const int cell = static_cast<int>(position);
        positions.push_back({cell % cells, (cell + 1) % cells, Smooth(position - cell)});
    }
    return positions;
}

} // namespace

float HashNoise(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t hash = a * 0x8da6b343u + b * 0xd8163841u + c * 0xcb1ab31fu + 0x9e3779b9u;
    hash = (hash ^ (hash >> 16)) * 0x7feb352du;
    hash = (hash ^ (hash >> 15)) * 0x846ca68bu;
    // The top 24 bits fit a float exactly, so the result is never rounded up to 1.
    return static_cast<float>(hash >> 8) * 0x1p-24f;
}

float SmoothNoise(Vec3 point) {
    // `floor` rounds down below zero too, so `t` still runs from 0 to 1 there. Negative cells wrap
    // to large unsigned numbers, and cell -1 plus 1 is 0 again.
    const Vec3 floor = glm::floor(point);
    const glm::uvec3 cell{glm::ivec3(floor)};
    const Vec3 t = Smooth(point - floor);
    return Lerp(BlendCorners(cell, cell + 1u, t, cell.z), BlendCorners(cell, cell + 1u, t, cell.z + 1), t.z);
}

std::vector<float> TilingNoise(glm::ivec2 size, glm::ivec2 cells, int layers, std::uint32_t seed) {
    constexpr float kRoughness = 0.6f;
    std::vector<float> values(static_cast<std::size_t>(size.x) * size.y);
    // The first weight is such that they all add up to 1.
    float weight = (1 - kRoughness) / (1 - std::pow(kRoughness, static_cast<float>(layers)));
    // Three layers weigh about 0.51, 0.31 and 0.18.
    for (int layer = 0; layer < layers; ++layer, cells *= 2, weight *= kRoughness) {
        const std::uint32_t layerSeed = seed * layers + layer;
        const std::vector<Between> columns = Positions(size.x, cells.x, HashNoise(layerSeed));
        std::vector<float> row(cells.x);
        auto value = values.begin();
        for (const Between y : Positions(size.y, cells.y, HashNoise(layerSeed, 1))) {
            for (int x = 0; x < cells.x; ++x)
                row[x] = Lerp(HashNoise(x, y.low, layerSeed), HashNoise(x, y.high, layerSeed), y.t);
            for (const Between x : columns)
                *value++ += weight * Lerp(row[x.low], row[x.high], x.t);
        }
    }
    return values;
}

} // namespace drennholt
