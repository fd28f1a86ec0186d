/*
 * Cuts shaped glyphs into lines greedily and adds up the size of the whole. Each round finds where
 * a line ends, measures it and starts the next one there, so the lines cover all glyphs without
 * gaps.
 */
#include "engine/ui/text/LineBreaking.h"

namespace drennholt {

namespace {

using Break = ShapedText::Break;

/// Where the line that starts at `begin` ends.
std::size_t EndOfLine(const ShapedText& text, const TextFormat& format, std::size_t begin, float width) {
    std::size_t lastWord = begin;
    std::size_t lastElement = begin;
    float pen = 0;
    for (std::size_t index = begin; index < text.glyphs.size(); ++index) {
        const ShapedText::Glyph& glyph = text.glyphs[index];
        // A forced break on the first glyph has already been obeyed by starting this line; obeying
        // it again would yield empty lines for ever.
        if (glyph.before == Break::Forced && index > begin)
            return index;
        if (glyph.before == Break::Allowed)
            lastWord = index;
        if (glyph.before != Break::Never)
            lastElement = index;
        // Spaces may hang over the edge. Requiring `lastElement > begin` leaves at least one
        // element on a line, so the loop in `BreakLines` advances even at width 0. A word is split
        // only when no allowed break lies behind.
        if (format.wraps && !glyph.isSpace && pen + glyph.advance > width && lastElement > begin)
            return lastWord > begin ? lastWord : lastElement;
        pen += AdvanceOf(glyph, format);
    }
    return text.glyphs.size();
}

Lines::Line MeasureLine(const ShapedText& text, const TextFormat& format, std::size_t begin,
                        std::size_t end) {
    // An empty line has no run to take a scale from, so it gets 1 and keeps its height.
    Lines::Line line{begin, end, 0, begin == end ? 1.0f : 0.0f};
    float pen = 0;
    for (std::size_t index = begin; index < end; ++index) {
        const ShapedText::Glyph& glyph = text.glyphs[index];
        if (!glyph.isSpace)
            line.width = pen + glyph.advance;
        line.scale = std::max(line.scale, text.StyleOf(glyph).scale);
        pen += AdvanceOf(glyph, format);
    }
    return line;
}

} // namespace

Lines BreakLines(const ShapedText& text, const TextFormat& format, float width) {
    Lines result;
    std::size_t begin = 0;
    do {
        const std::size_t end = EndOfLine(text, format, begin, width);
        const Lines::Line& line = result.lines.emplace_back(MeasureLine(text, format, begin, end));
        result.size = {std::max(result.size.x, line.width), result.size.y + line.scale * format.lineHeight};
        result.splitsWord |= end < text.glyphs.size() && text.glyphs[end].before == Break::InEmergency;
        begin = end;
    } while (begin < text.glyphs.size());
    return result;
}

} // namespace drennholt
