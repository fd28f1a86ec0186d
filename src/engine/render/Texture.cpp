/*
 * Holds a picture that is given outright or made on demand, with the size and average colour
 * worked out from it. Methods that touch the pixels take one lock, and `MadePixels` fills them in
 * when they are absent. While `make` is set, the pixels can be dropped and made again; `Edit`
 * clears it, which pins them.
 */
#include "engine/render/Texture.h"

#include "engine/core/Assets.h"
#include "engine/render/Shading.h"

#include <fmt/core.h>

namespace drennholt {

std::shared_ptr<const Texture> Texture::Load(std::string_view name) {
    return *CachedAsset<std::shared_ptr<const Texture>>(name, [name] {
        const Path path = BuiltPath(fmt::format("{}.png", name));
        if (!std::filesystem::exists(path))
            throw AssetError(
                fmt::format("assets/{}.svg: there is no such picture, or it is not built", name));
        const TextureOptions options{.repeat = name.starts_with("textures/"), .mipmaps = true};
        return std::make_shared<const Texture>([path] { return Bitmap::ReadPng(path); }, options);
    });
}

Texture::Texture(Bitmap pixels, TextureOptions options)
    : options(options), pixels(std::make_shared<Bitmap>(std::move(pixels))) {}

Texture::Texture(std::function<Bitmap()> make, TextureOptions options)
    : options(options), make(std::move(make)) {}

// The caller must hold `making`. Taking it here as well would deadlock, since the mutex is not
// recursive.
std::shared_ptr<Bitmap> Texture::MadePixels() const {
    if (!pixels) {
        pixels = std::make_shared<Bitmap>(make());
        size = Vec2(pixels->width, pixels->height);
    }
    return pixels;
}

std::shared_ptr<const Bitmap> Texture::Pixels() const {
    const std::scoped_lock lock(making);
    return MadePixels();
}

Vec2 Texture::Size() const {
    const std::scoped_lock lock(making);
    // An edited texture may have been given other pixels.
    if (size && make)
        return *size;
    const std::shared_ptr<const Bitmap> made = MadePixels();
    return {made->width, made->height};
}

Vec3 Texture::AverageColor() const {
    // Every seventh pixel of every seventh row is plenty for what the colour is used for.
    constexpr int kStride = 7;
    const std::scoped_lock lock(making);
    if (!average) {
        const std::shared_ptr<const Bitmap> made = MadePixels();
        Vec4 sum{};
        for (int y = 0; y < made->height; y += kStride)
            for (int x = 0; x < made->width; x += kStride)
                sum += Vec4(ToLinear(made->Get(x, y)), 1);
        // The fourth number counts the samples: a 20 by 20 picture is read at 0, 7 and 14 each
        // way, which makes 9. An empty picture comes out black.
        average = sum.w > 0 ? Vec3(sum / sum.w) : Vec3(0);
    }
    return *average;
}

void Texture::LetPixelsGo() const {
    const std::scoped_lock lock(making);
    if (make)
        pixels = nullptr;
}

Bitmap& Texture::Edit() {
    const std::scoped_lock lock(making);
    Bitmap& edited = *MadePixels();
    // Only after `MadePixels`, which may still have to call it. From here on `LetPixelsGo` keeps
    // the pixels, so the changes are not lost.
    make = nullptr;
    average.reset();
    ++revision;
    return edited;
}

} // namespace drennholt
