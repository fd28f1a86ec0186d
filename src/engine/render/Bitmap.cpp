/*
 * Loads and saves pictures through stb and converts single pixels between bytes and float colours.
 * Pixels lie row by row without padding, `channels` bytes each, and x and y must lie inside the
 * picture.
 */
#include "engine/render/Bitmap.h"

#include "engine/core/Assets.h"
#include "engine/core/Math.h"

#include <fmt/core.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <array>
#include <memory>

namespace drennholt {

namespace {

float FromByte(std::uint8_t value) {
    return static_cast<float>(value) / 255;
}

std::uint8_t ToByte(float value) {
    // Just under 256, so that 1 gives 255 and not an overflow, while a byte survives the round
    // trip: 128 becomes 128.497 and is cut to 128.
    return static_cast<std::uint8_t>(Clamp01(value) * 255.99f);
}

} // namespace

// The offset of the row after the last is the size in bytes: 4 by 2 in four channels is 32.
// `pixels` must stay declared after the three fields that `Offset` reads.
Bitmap::Bitmap(int width, int height, int channels)
    : width(width), height(height), channels(channels), pixels(Offset(0, height)) {}

Bitmap Bitmap::ReadPng(const Path& path) {
    int width = 0;
    int height = 0;
    // The 4 makes stb deliver four channels whatever the file has, which matches the default of
    // `Bitmap` and so the count copied below.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> decoded(
        stbi_load(path.c_str(), &width, &height, nullptr, 4), stbi_image_free);
    if (!decoded)
        throw AssetError(fmt::format("{}: cannot be read as a picture", path.string()));

    Bitmap bitmap(width, height);
    std::copy_n(decoded.get(), bitmap.pixels.size(), bitmap.pixels.begin());
    return bitmap;
}

void Bitmap::WritePng(const Path& path) const {
    std::string png;
    // Encoded in memory first, so a failure to encode leaves the file as it was.
    const auto append = [](void* text, void* bytes, int count) {
        static_cast<std::string*>(text)->append(static_cast<const char*>(bytes), count);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, channels, pixels.data(), width * channels))
        throw std::runtime_error(fmt::format("{} cannot be encoded.", path.string()));
    WriteFileAtomically(path, png);
}

Color Bitmap::Get(int x, int y) const {
    const std::uint8_t* pixel = At(x, y);
    if (channels == 1)
        return kWhite.WithAlpha(FromByte(*pixel));
    return {FromByte(pixel[0]), FromByte(pixel[1]), FromByte(pixel[2]), FromByte(pixel[3])};
}

void Bitmap::Set(int x, int y, Color color) {
    // A single channel keeps the alpha and drops the colour.
    if (channels == 1)
        *At(x, y) = ToByte(color.a);
    else
        std::ranges::copy(std::array{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)},
                          At(x, y));
}

} // namespace drennholt
