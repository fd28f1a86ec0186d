#pragma once

#include "engine/core/Math.h"
#include "engine/ui/text/StyledText.h"

#include <vector>

namespace drennholt {

/// A text as glyphs on one endless line, left to right. Lengths are fractions of the font size.
struct ShapedText {
    /// What a line may do before a glyph.
    enum class Break { Never, InEmergency, Allowed, Forced };

    struct Glyph {
        GlyphId id = 0;
        /// Of its text element's first byte.
        std::size_t offset = 0;
        std::size_t run = 0;
        float advance = 0;
        Vec2 shift{};
        Break before = Break::Never;
        bool isSpace = false;
    };

    ShapedText() = default;
    explicit ShapedText(StyledText styled);

    const TextStyle& StyleOf(const Glyph& glyph) const { return source.runs[glyph.run].style; }

    StyledText source;
    std::vector<Glyph> glyphs;
};

} // namespace drennholt
