#pragma once

#include "engine/core/Color.h"
#include "engine/core/Files.h"

#include <cstdint>
#include <vector>

namespace drennholt {

/// Pixels, top row first: sRGB with straight alpha in four channels, or coverage alone in one.
struct Bitmap {
    Bitmap() = default;
    /// All clear.
    Bitmap(int width, int height, int channels = 4);

    /// Throws `AssetError`.
    static Bitmap ReadPng(const Path& path);
    /// Throws when the file cannot be written.
    void WritePng(const Path& path) const;

    std::uint8_t* At(int x, int y) { return &pixels[Offset(x, y)]; }
    const std::uint8_t* At(int x, int y) const { return &pixels[Offset(x, y)]; }

    /// Coverage reads as white with that alpha.
    Color Get(int x, int y) const;
    void Set(int x, int y, Color color);

    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t> pixels;

private:
    std::size_t Offset(int x, int y) const { return (static_cast<std::size_t>(y) * width + x) * channels; }
};

} // namespace drennholt
