#pragma once

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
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
    /// `make` is called when the pixels are first needed, which on a device that does not draw is never, and
    /// again whenever they are needed after `LetPixelsGo`.
    Texture(std::function<Bitmap()> make, TextureOptions options);

    /// Hold on to the pointer for as long as you read: the texture may let go of its own copy meanwhile.
    std::shared_ptr<const Bitmap> Pixels() const;
    /// Without making the pixels again once they are known.
    Vec2 Size() const;
    /// Of the colour in linear light, worked out once.
    Vec3 AverageColor() const;

    /// Frees the pixels until they are next asked for, if they can be made again. The GPU keeps its own copy,
    /// so a texture that is drawn and never read needs no other.
    void LetPixelsGo() const;

    /// The pixels, to change or replace before the next draw. They are kept from then on.
    Bitmap& Edit();
    /// Rises with each `Edit`.
    int Revision() const { return revision; }

    const TextureOptions options;

private:
    std::shared_ptr<Bitmap> MadePixels() const;

    mutable std::mutex making;
    std::function<Bitmap()> make;
    mutable std::shared_ptr<Bitmap> pixels;
    mutable std::optional<Vec2> size;
    mutable std::optional<Vec3> average;
    int revision = 0;
};

} // namespace drennholt
