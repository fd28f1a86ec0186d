#pragma once

#include "engine/core/DataNode.h"

#include <string_view>

namespace drennholt {

/// What a number in a recipe may be. Past these the sound would be noise, or take for ever to render.
struct Limits {
    float min;
    float max;
};

inline constexpr Limits kHertzLimits{0.01f, 20'000};
inline constexpr Limits kTimeLimits{0, 120};
inline constexpr Limits kLengthLimits{0.001f, 120};
inline constexpr Limits kFractionLimits{0, 1};
inline constexpr Limits kDecibelLimits{-80, 40};

float ReadNumber(const DataNode& node, Limits limits);
float ReadNumber(const DataNode& map, std::string_view field, Limits limits, float fallback);

} // namespace drennholt
