/*
 * Turns styled text into positioned glyphs with HarfBuzz and finds with ICU where lines may break.
 * Breaks are looked up for the whole text first, so a word that changes style halfway is not split
 * there. Each run is then shaped with its own font, and its glyphs are joined to the breaks by
 * byte offset. Everything is divided by the font's units per em, so that the result serves at any
 * font size.
 */
#include "engine/ui/text/ShapedText.h"

#include "engine/core/Assets.h"

#include <hb.h>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <array>
#include <memory>

namespace drennholt {

namespace {

using Break = ShapedText::Break;

// The deleter is a function pointer, so it has to be passed along with each new object.
template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

struct ShapingFont {
    Owned<hb_font_t> font;
    float unitsPerEm;
};

// The blob refers to the font's bytes without copying them, so they must outlive the cached font.
// The local handles may go at the end, because the font holds a reference to its face, and the
// face one to its blob.
const ShapingFont& ShapingFontOf(Font font) {
    return *CachedAsset<ShapingFont>(font.FileName(), [font] {
        const std::string& data = font.Data();
        const Owned<hb_blob_t> blob(
            hb_blob_create(data.data(), data.size(), HB_MEMORY_MODE_READONLY, nullptr, nullptr),
            hb_blob_destroy);
        const Owned<hb_face_t> face(hb_face_create(blob.get(), 0), hb_face_destroy);
        return ShapingFont{{hb_font_create(face.get()), hb_font_destroy},
                           static_cast<float>(hb_face_get_upem(face.get()))};
    });
}

/// What a line may do before each byte.
std::vector<Break> FindBreaks(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::LocalUTextPointer source(utext_openUTF8(nullptr, text.data(), std::ssize(text), &status));
    const std::unique_ptr<icu::BreakIterator> lines(
        icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    // ICU calls do nothing once the status is a failure, so one check covers both.
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("Lines cannot be broken: ") + u_errorName(status));
    lines->setText(source.getAlias(), status);

    // One more than the bytes, because the iterator also reports the end of the text. Offsets it
    // does not report keep the emergency break.
    std::vector<Break> breaks(text.size() + 1, Break::InEmergency);
    // Offsets are bytes here, since the source is UTF-8. The iterator starts at 0, so the first
    // `next` already goes past it. In "a b\nc" offset 2 becomes Allowed and 4 Forced.
    for (int offset = lines->next(); offset != icu::BreakIterator::DONE; offset = lines->next())
        breaks[offset] = lines->getRuleStatus() >= UBRK_LINE_HARD ? Break::Forced : Break::Allowed;
    return breaks;
}

Owned<hb_buffer_t> Shape(const std::string& text, const StyledText::Run& run, const ShapingFont& font) {
    // Both families would join "->" or "--" into one sign, which is no good for names, clocks and carets.
    static constexpr std::array<hb_feature_t, 2> kNoLigatures{{
        {HB_TAG('c', 'a', 'l', 't'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    }};
    Owned<hb_buffer_t> buffer(hb_buffer_create(), hb_buffer_destroy);
    // The whole text is passed with the run as a range in it. Letters at the edges are thus shaped
    // in their context, and clusters count from the start of the text, as the table of breaks
    // does.
    hb_buffer_add_utf8(buffer.get(), text.data(), std::ssize(text), run.begin,
                       static_cast<int>(run.end - run.begin));
    // Guessing fills in only what is unset, so the direction has to be set first.
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(font.font.get(), buffer.get(), kNoLigatures.data(), kNoLigatures.size());
    return buffer;
}

// Reads without checking, so the offset must be the start of a character in valid UTF-8.
UChar32 CharacterAt(const std::string& text, std::size_t offset) {
    UChar32 character = 0;
    U8_NEXT_UNSAFE(text, offset, character);
    return character;
}

} // namespace

ShapedText::ShapedText(StyledText styled) : source(std::move(styled)) {
    const std::vector<Break> breaks = FindBreaks(source.text);
    for (std::size_t run = 0; run < source.runs.size(); ++run) {
        const TextStyle& style = source.runs[run].style;
        const ShapingFont& font = ShapingFontOf(style.font);
        // A new HarfBuzz font measures in font units: an advance of 600 at 1000 units per em and a
        // style scale of 1.5 comes to 0.9.
        const float scale = style.scale / font.unitsPerEm;
        const Owned<hb_buffer_t> buffer = Shape(source.text, source.runs[run], font);

        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
        for (unsigned index = 0; index < count; ++index) {
            const std::size_t offset = infos[index].cluster;
            // Several glyphs may come from one cluster, such as a letter and a separate accent.
            // Only the first may start a line.
            const bool continues = !glyphs.empty() && glyphs.back().offset == offset;
            glyphs.push_back({.id = infos[index].codepoint,
                              .offset = offset,
                              .run = run,
                              .advance = static_cast<float>(positions[index].x_advance) * scale,
                              .shift = Vec2(positions[index].x_offset, positions[index].y_offset) * scale,
                              .before = continues ? Break::Never : breaks[offset],
                              .isSpace = u_isUWhiteSpace(CharacterAt(source.text, offset)) != 0});
        }
    }
}

} // namespace drennholt
