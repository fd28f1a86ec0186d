#pragma once

#include "engine/render/Texture.h"
#include "engine/ui/text/Font.h"

#include <map>
#include <memory>

namespace drennholt {

/// Pictures of glyphs, made when first asked for and packed into pages. It starts afresh after a few pages;
/// a page lives on for as long as a draw list holds it. Sizes are in pixels.
class GlyphAtlas {
public:
    static constexpr float kLargestSize = 256;

    struct Entry {
        std::shared_ptr<const Texture> page;
        Rect uv;
        /// In pixels from the pen, y up.
        Rect bounds;
    };

    explicit GlyphAtlas(TextureOptions options);
    ~GlyphAtlas();

    // An entry is good until the next call.

    /// True to its outline, for drawing scaled or turned.
    const Entry& Find(Font font, GlyphId id, float size);
    /// Fitted to the rows of pixels, for a pen that is `fraction` of a pixel to the right of a whole one.
    const Entry& FindFitted(Font font, GlyphId id, float size, float fraction);

private:
    /// Lengths are in FreeType's 64ths of a pixel.
    struct Request {
        auto operator<=>(const Request&) const = default;

        GlyphId id;
        long size;
        long shift;
        Font font;
        bool fitted;
    };
    class Rasteriser;

    const Entry& Find(const Request& request);
    glm::ivec2 Allocate(glm::ivec2 size);

    TextureOptions options;
    std::unique_ptr<Rasteriser> rasteriser;
    std::map<Request, Entry> entries;
    std::shared_ptr<Texture> page;
    int pageCount = 0;
    glm::ivec2 cursor{};
    int shelfHeight = 0;
};

} // namespace drennholt
