#pragma once

#include "engine/core/Math.h"

#include <cstdint>

// Patterns that look like chance and are the same every time. All run from 0 to 1.

namespace drennholt {

float HashNoise(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

/// Smooth, with one bump or dip a unit.
float SmoothNoise(Vec3 point);

/// Cloudy, and seamless when `uv` wraps at 1. The coarsest layer has `cells` bumps across and down, and each
/// further one twice as many.
float TilingNoise(Vec2 uv, glm::ivec2 cells, int layers, std::uint32_t seed);

} // namespace drennholt
