#include "engine/render/Texture.h"

#include "engine/core/Assets.h"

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

Texture::Texture(Bitmap pixels, TextureOptions options) : options(options), pixels(std::move(pixels)) {}

Texture::Texture(std::function<Bitmap()> make, TextureOptions options)
    : options(options), make(std::move(make)) {}

const Bitmap& Texture::Pixels() const {
    const std::scoped_lock lock(making);
    if (make) {
        pixels = make();
        make = nullptr;
    }
    return pixels;
}

Bitmap& Texture::Edit() {
    Pixels();
    ++revision;
    return pixels;
}

} // namespace drennholt
