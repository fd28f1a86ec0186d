#pragma once

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

namespace drennholt {

/// The top left of a texture, then clockwise.
inline constexpr std::array kCornerUvs{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};

struct TextureOptions {
    /// Otherwise the edge pixels go on for ever.
    bool repeat = false;
    bool mipmaps = false;
    /// Otherwise it is a fourth number, and has no bearing on the colour.
    bool alphaIsOpacity = true;
};

/// A picture to draw with; uv (0, 0) is its top left. Any thread may read one that nobody edits.
class Texture {
public:
    /// "textures/carpet" or "icons/gold": what the build made of that SVG in assets/. Both kinds have
    /// mipmaps, and textures repeat. Throws `AssetError` when there is none.
    static std::shared_ptr<const Texture> Load(std::string_view name);

    explicit Texture(Bitmap pixels, TextureOptions options = {});
    /// `make` is called when the pixels are first needed, which on a device that does not draw is never.
    Texture(std::function<Bitmap()> make, TextureOptions options);

    const Bitmap& Pixels() const;
    Vec2 Size() const { return {Pixels().width, Pixels().height}; }

    /// The pixels, to change or replace before the next draw.
    Bitmap& Edit();
    /// Rises with each `Edit`.
    int Revision() const { return revision; }

    const TextureOptions options;

private:
    mutable std::mutex making;
    mutable std::function<Bitmap()> make;
    mutable Bitmap pixels;
    int revision = 0;
};

} // namespace drennholt
