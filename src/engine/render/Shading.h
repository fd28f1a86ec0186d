#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

// Light is added up in linear terms and shown in sRGB. A square stands in for the curve between the two, here
// and in the shaders, because a square root is all that a pixel can afford.

namespace drennholt {

inline Vec3 Rgb(Color color) {
    return {color.r, color.g, color.b};
}
inline Vec4 Rgba(Color color) {
    return {color.r, color.g, color.b, color.a};
}
inline Vec3 ToLinear(Color color) {
    return Rgb(color) * Rgb(color);
}
inline float Brightness(Vec3 light) {
    return (light.r + light.g + light.b) / 3;
}

/// The brightest that baked light gets, as a multiple of a surface's own colour.
inline constexpr float kBrightestBakedLight = 2;

} // namespace drennholt
