/*
 * Holds a colour as four floats and does plain arithmetic on them, alpha included and without
 * clamping.
 */
#pragma once

#include <cstdint>

namespace drennholt {

/// An sRGB colour with straight alpha. Channels run from 0 to 1; a glow may go beyond.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    /// From 0xRRGGBB.
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1) {
        // 0xffb000 gives r 1, g 176/255 or about 0.69, and b 0. Bits above the lowest 24 are
        // masked off.
        return {static_cast<float>((rgb >> 16) & 0xff) / 255, static_cast<float>((rgb >> 8) & 0xff) / 255,
                static_cast<float>(rgb & 0xff) / 255, alpha};
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled too: `kWhite * 0.5f` is half transparent, so add `WithAlpha(1)` to dim it
    // only.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    bool operator==(const Color&) const = default;
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

} // namespace drennholt
