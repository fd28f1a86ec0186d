#pragma once

#include "engine/ui/text/ShapedText.h"
#include "engine/ui/text/TextFormat.h"

#include <vector>

namespace drennholt {

/// A shaped text cut into lines. Lengths are fractions of the font size.
struct Lines {
    struct Line {
        // Glyphs.
        std::size_t begin = 0;
        std::size_t end = 0;
        /// Without the spaces at its end.
        float width = 0;
        /// That of its largest run.
        float scale = 1;
    };

    std::vector<Line> lines;
    Vec2 size{};
    /// A word was longer than a line.
    bool splitsWord = false;
};

/// An empty text has one empty line.
Lines BreakLines(const ShapedText& text, const TextFormat& format, float width);

inline float AdvanceOf(const ShapedText::Glyph& glyph, const TextFormat& format) {
    return glyph.advance > 0 ? glyph.advance + format.letterSpacing : 0;
}

} // namespace drennholt
