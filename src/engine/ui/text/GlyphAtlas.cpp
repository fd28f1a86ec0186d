/*
 * Renders glyphs through FreeType when they are first asked for and packs them into texture pages,
 * left to right on shelves. Both public lookups round their sizes into a `Request`, which is the
 * key of the cache. On a miss the glyph is rendered, room is allocated, the pixels are copied and
 * the entry is stored, in that order, because allocating may replace the current page and empty
 * the cache.
 */
#include "engine/ui/text/GlyphAtlas.h"

#include "engine/core/Assets.h"

#include <fmt/core.h>
#include <freetype/freetype.h>

#include <utility>

namespace drennholt {

namespace {

/// Small, since each new glyph has its whole page uploaded again.
constexpr int kPageSize = 512;
constexpr int kMostPages = 24;
constexpr long kSubpixels = 64;
// Fitted glyphs are kept in up to this many horizontal variants, a quarter of a pixel apart.
constexpr long kPenPositions = 4;
/// Blending in sRGB makes light text on a dark panel look starved; this gives its edges their weight back.
constexpr float kCoverageGamma = 0.8f;

void Check(FT_Error error, Font font) {
    if (error != 0)
        throw AssetError(fmt::format("fonts/{}: FreeType error {}", font.FileName(), error));
}

void Copy(const FT_Bitmap& glyph, Bitmap& page, glm::ivec2 corner) {
    for (int y = 0; y < static_cast<int>(glyph.rows); ++y) {
        for (int x = 0; x < static_cast<int>(glyph.width); ++x) {
            // Rows are `pitch` bytes apart, which may be more than `width`. A coverage of 128
            // becomes 146 through the gamma, while 0 and 255 stay as they are.
            const float coverage = static_cast<float>(glyph.buffer[y * glyph.pitch + x]) / 255;
            *page.At(corner.x + x, corner.y + y) =
                static_cast<std::uint8_t>(std::pow(coverage, kCoverageGamma) * 255);
        }
    }
}

} // namespace

class GlyphAtlas::Rasteriser {
public:
    Rasteriser() { Check(FT_Init_FreeType(&library), {}); }
    Rasteriser(const Rasteriser&) = delete;
    // This also frees the faces made from the library, so the map needs no cleanup of its own.
    ~Rasteriser() { FT_Done_FreeType(library); }

    /// Good until the next call.
    FT_GlyphSlot Render(const Request& request) {
        FT_Face face = FaceOf(request.font);
        FT_Vector shift{request.shift, 0};
        FT_Set_Transform(face, nullptr, &shift);
        // A zero width means the same as the height, and a zero resolution means 72 dpi, at which
        // a point is a pixel.
        Check(FT_Set_Char_Size(face, 0, request.size, 0, 0), request.font);
        // Light hinting moves outlines only vertically, so the horizontal shift set above survives
        // it.
        const FT_Int32 hinting = request.fitted ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING;
        Check(FT_Load_Glyph(face, request.id, FT_LOAD_RENDER | hinting), request.font);
        return face->glyph;
    }

private:
    FT_Face FaceOf(Font font) {
        FT_Face& face = faces[font];
        if (!face) {
            // FreeType reads these bytes in place, so they must outlive the face.
            const std::string& data = font.Data();
            Check(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.data()), std::ssize(data),
                                     0, &face),
                  font);
        }
        return face;
    }

    FT_Library library = nullptr;
    std::map<Font, FT_Face> faces;
};

GlyphAtlas::GlyphAtlas(TextureOptions options)
    : options(options), rasteriser(std::make_unique<Rasteriser>()) {}
GlyphAtlas::~GlyphAtlas() = default;

const GlyphAtlas::Entry& GlyphAtlas::Find(Font font, GlyphId id, float size) {
    return Find({id, std::lround(size * kSubpixels), 0, font, false});
}

const GlyphAtlas::Entry& GlyphAtlas::FindFitted(Font font, GlyphId id, float size, float fraction) {
    // Rounds down to a quarter: a fraction of 0.6 becomes position 2 and a shift of 32, half a
    // pixel.
    const long position = static_cast<long>(fraction * kPenPositions);
    return Find({id, std::lround(size * kSubpixels), position * kSubpixels / kPenPositions, font, true});
}

const GlyphAtlas::Entry& GlyphAtlas::Find(const Request& request) {
    if (const auto found = entries.find(request); found != entries.end())
        return found->second;

    const FT_GlyphSlotRec& glyph = *rasteriser->Render(request);
    const glm::ivec2 size{glyph.bitmap.width, glyph.bitmap.rows};
    // Clear all round, so that filtering fades the edges out and never reaches a neighbour.
    const int margin = options.mipmaps ? 4 : 1;
    // A 10 by 12 glyph with a margin of 1 takes up 12 by 14, and its own pixels start one in from
    // the corner.
    const glm::ivec2 corner = Allocate(size + 2 * margin) + margin;
    Copy(glyph.bitmap, page->Edit(), corner);

    // `bitmap_top` is the height of the top row above the baseline: 9 with 12 rows puts the bottom
    // at -3. The entry below takes in one clear pixel all round, in `uv` and `bounds` alike, so
    // the two must change together.
    const Vec2 bottomLeft{glyph.bitmap_left, glyph.bitmap_top - size.y};
    return entries[request] = {
               .page = page,
               .uv = {Vec2(corner - 1) / page->Size(), Vec2(corner + size + 1) / page->Size()},
               .bounds = {bottomLeft - 1.0f, bottomLeft + Vec2(size + 1)},
           };
}

glm::ivec2 GlyphAtlas::Allocate(glm::ivec2 size) {
    if (cursor.x + size.x > kPageSize)
        cursor = {0, cursor.y + std::exchange(shelfHeight, 0)};
    // A glyph larger than a page gets a page grown to its size.
    if (!page || cursor.y + size.y > kPageSize || size.x > kPageSize) {
        // Clearing invalidates the references handed out earlier. The pages themselves stay alive
        // for whoever shares them.
        if (pageCount++ % kMostPages == 0)
            entries.clear();
        const glm::ivec2 pageSize = glm::max(size, kPageSize);
        page = std::make_shared<Texture>(Bitmap(pageSize.x, pageSize.y, 1), options);
        cursor = {};
        shelfHeight = 0;
    }
    shelfHeight = std::max(shelfHeight, size.y);
    return std::exchange(cursor, cursor + glm::ivec2(size.x, 0));
}

} // namespace drennholt
