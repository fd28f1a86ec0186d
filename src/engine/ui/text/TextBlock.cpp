/*
 * Sets shaped text into a box, then answers questions about the result and paints it. The
 * constructor does all the layout: it shrinks the font until the lines fit, drops lines that are
 * still too many, and places each glyph's pen from the top down, with y up. The font size must be
 * settled before any glyph is placed, since positions are in final units. Hit tests, caret and
 * painting only read the placed glyphs.
 */
#include "engine/ui/text/TextBlock.h"

#include "engine/ui/Painter.h"

namespace drennholt {

namespace {

// As fractions of the font size.
constexpr float kShrinkStep = 0.05f;
constexpr float kDescent = 0.25f;
constexpr float kUnderlineDrop = 0.18f;
constexpr float kUnderlineThickness = 0.06f;
constexpr Vec2 kShadowShift{0.04f, -0.07f};

} // namespace

TextBlock::TextBlock(const ShapedText& text, const TextFormat& format, Vec2 box)
    : text(text), fontSize(format.fontSize) {
    Lines set = ShrinkToFit(format, box);
    // Decided before lines are dropped, because afterwards the height may fit again.
    clipped = !Fits(set, format, box) && !text.glyphs.empty();

    const std::size_t allLines = set.lines.size();
    // The width is given as 0 so that only the height counts. One line stays, however low the box.
    while (set.lines.size() > 1 && !Fits({.size = {0, set.size.y}}, format, box)) {
        set.size.y -= set.lines.back().scale * format.lineHeight;
        set.lines.pop_back();
    }

    // Alignment 0 puts the text at the bottom and 1 at the top. A text 40 high in a box of 100 at
    // 0.5 starts at 70, with 30 free on either side.
    float top = Lerp(set.size.y * fontSize, box.y, format.alignment.y);
    for (const Lines::Line& line : set.lines) {
        // Capitals sit in the middle of their line, so that a caption looks centred on its button.
        const float size = line.scale * fontSize;
        // The last line that is shown ends in an ellipsis when others were dropped after it.
        const bool continues = &line == &set.lines.back() && set.lines.size() < allLines;
        // At size 10 and a line height of 1.2 the baseline is 9.65 below the top, leaving 2.35
        // above the capitals and 2.35 under the baseline.
        SetLine(line, continues, format, box.x, top - size * (format.lineHeight + kCapitalHeight) / 2);
        top -= size * format.lineHeight;
    }
}

Lines TextBlock::ShrinkToFit(const TextFormat& format, Vec2 box) {
    // The lower bound holds even when `smallestScale` is 0, so the size never shrinks to nothing
    // and the division below stays sound.
    const float smallest = format.fontSize * std::max(format.smallestScale, kShrinkStep);
    while (true) {
        Lines lines = BreakLines(text, format, (box.x + kSlack) / fontSize);
        if (fontSize <= smallest || (Fits(lines, format, box) && !lines.splitsWord))
            return lines;
        // Steps are a share of the original size: 40, 38, 36. The last one lands exactly on
        // `smallest`, which ends the loop.
        fontSize = std::max(smallest, fontSize - format.fontSize * kShrinkStep);
    }
}

// Two lines of height 1.2 at size 20 need 44 rather than 48, as 0.2 of the font size is forgiven.
bool TextBlock::Fits(const Lines& lines, const TextFormat& format, Vec2 box) const {
    // The space above the first line and below the last may stick out.
    const Vec2 needed = (lines.size - Vec2(0, format.lineHeight - 1)) * fontSize;
    return needed.x <= box.x + kSlack && needed.y <= box.y + kSlack;
}

void TextBlock::SetLine(const Lines::Line& line, bool continues, const TextFormat& format, float width,
                        float baseline) {
    const bool cut = continues || line.width * fontSize > width + kSlack;
    const std::vector<ShapedText::Glyph> shown =
        cut ? CutShort(line, format, width / fontSize)
            : std::vector(text.glyphs.data() + line.begin, text.glyphs.data() + line.end);

    const std::size_t first = glyphs.size();
    float pen = 0;
    for (const ShapedText::Glyph& glyph : shown) {
        glyphs.push_back({glyph, {pen, baseline}, AdvanceOf(glyph, format) * fontSize});
        pen += glyphs.back().advance;
    }
    // Leaving here also keeps an infinite width times 0 from making the positions NaN.
    if (format.alignment.x == 0)
        return;
    // An uncut line is aligned by its width without the spaces at its end, which would otherwise
    // pull it off centre.
    const float indent = (width - (cut ? pen : line.width * fontSize)) * format.alignment.x;
    for (Glyph& glyph : std::span(glyphs).subspan(first))
        glyph.pen.x += indent;
}

/// As much of the line as leaves room for an ellipsis, and the ellipsis.
std::vector<ShapedText::Glyph> TextBlock::CutShort(const Lines::Line& line, const TextFormat& format,
                                                   float width) const {
    if (line.begin == line.end)
        return {};
    const ShapedText::Glyph& first = text.glyphs[line.begin];
    StyledText dots;
    dots.Append("…", text.StyleOf(first));
    ShapedText::Glyph ellipsis = ShapedText(std::move(dots)).glyphs.front();
    // The ellipsis was shaped in a text of its own, so its run has to be pointed at one in this
    // text for `StyleOf` to work.
    ellipsis.run = first.run;

    std::size_t end = line.begin;
    // Starting with the ellipsis reserves its room. `end` moves only past visible glyphs, so no
    // space is left in front of the dots, and when nothing fits the dots stand alone.
    float pen = ellipsis.advance;
    for (std::size_t index = line.begin; index < line.end; ++index) {
        pen += AdvanceOf(text.glyphs[index], format);
        if (pen <= width && !text.glyphs[index].isSpace)
            end = index + 1;
    }
    std::vector kept(text.glyphs.data() + line.begin, text.glyphs.data() + end);
    kept.push_back(ellipsis);
    return kept;
}

std::optional<std::string> TextBlock::LinkAt(Vec2 point) const {
    for (const Glyph& glyph : glyphs) {
        const TextStyle& style = text.StyleOf(glyph.shaped);
        const float size = style.scale * fontSize;
        // Cells span the full advance, so a link has no gaps between its letters, and its spaces
        // count too.
        const Rect cell{glyph.pen - Vec2(0, kDescent * size), glyph.pen + Vec2(glyph.advance, size)};
        if (!style.link.empty() && cell.Contains(point))
            return style.link;
    }
    return std::nullopt;
}

// An offset beyond the last glyph gives the right edge of the text.
float TextBlock::CaretPosition(std::size_t offset) const {
    for (const Glyph& glyph : glyphs)
        if (glyph.shaped.offset >= offset)
            return glyph.pen.x;
    return glyphs.empty() ? 0 : glyphs.back().pen.x + glyphs.back().advance;
}

std::size_t TextBlock::OffsetNearest(float x) const {
    // Left of a glyph's middle means before it, right of it means after. Glyphs that continue an
    // element are passed over, so the caret cannot land inside one.
    for (const Glyph& glyph : glyphs)
        if (glyph.shaped.before != ShapedText::Break::Never && x < glyph.pen.x + glyph.advance / 2)
            return glyph.shaped.offset;
    return text.source.text.size();
}

void TextBlock::Paint(Painter& painter, Color color, Vec2 shift) const {
    for (const Glyph& glyph : glyphs) {
        // A run's own colour still fades with the label: 0.5 in a label at 0.5 is drawn at 0.25.
        const std::optional<Color>& own = text.StyleOf(glyph.shaped).color;
        PaintGlyph(painter, glyph, own ? own->WithAlpha(own->a * color.a) : color, shift);
    }
}

void TextBlock::PaintShadow(Painter& painter, Color color) const {
    if (color.a > 0)
        for (const Glyph& glyph : glyphs)
            PaintGlyph(painter, glyph, color, kShadowShift * fontSize);
}

void TextBlock::PaintGlyph(Painter& painter, const Glyph& glyph, Color color, Vec2 shift) const {
    const TextStyle& style = text.StyleOf(glyph.shaped);
    const float size = style.scale * fontSize;
    const Vec2 pen = glyph.pen + shift;
    // `shaped.shift` already contains the style's scale, so it is multiplied by `fontSize` and not
    // by `size`. Spaces draw no glyph but do carry the underline on.
    if (!glyph.shaped.isSpace)
        painter.Glyph(style.font, glyph.shaped.id, size, pen + glyph.shaped.shift * fontSize, color);
    if (style.underlined) {
        const Vec2 start = pen - Vec2(0, kUnderlineDrop * size);
        painter.Fill({start, start + Vec2(glyph.advance, kUnderlineThickness * size)}, color);
    }
}

} // namespace drennholt
