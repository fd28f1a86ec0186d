#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

// Patterns that look like chance and are the same every time. All run from 0 to 1.

namespace drennholt {

float HashNoise(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

/// Smooth, with one bump or dip a unit.
float SmoothNoise(Vec3 point);

/// `size` values, row by row, that are cloudy and tile without a seam. The coarsest layer has `cells` bumps
/// across and down, and each further one twice as many.
std::vector<float> TilingNoise(glm::ivec2 size, glm::ivec2 cells, int layers, std::uint32_t seed);

} // namespace drennholt
