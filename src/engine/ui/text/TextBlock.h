#pragma once

#include "engine/ui/text/LineBreaking.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace drennholt {

class Painter;

/// A text set into a box. Points are measured from the box's bottom left corner.
class TextBlock {
public:
    /// So that a box which is exactly as big as the text was measured to be holds it. In canvas units.
    static constexpr float kSlack = 0.05f;

    /// `text` must outlive the block.
    TextBlock(const ShapedText& text, const TextFormat& format, Vec2 box);

    bool IsClipped() const { return clipped; }
    std::optional<std::string> LinkAt(Vec2 point) const;

    // For a text of one line. Offsets are in bytes.
    float CaretPosition(std::size_t offset) const;
    std::size_t OffsetNearest(float x) const;

    void Paint(Painter& painter, Color color, Vec2 shift = {}) const;
    void PaintShadow(Painter& painter, Color color) const;

private:
    struct Glyph {
        ShapedText::Glyph shaped;
        Vec2 pen{};
        float advance = 0;
    };

    Lines ShrinkToFit(const TextFormat& format, Vec2 box);
    bool Fits(const Lines& lines, const TextFormat& format, Vec2 box) const;
    void SetLine(const Lines::Line& line, bool continues, const TextFormat& format, float width,
                 float baseline);
    std::vector<ShapedText::Glyph> CutShort(const Lines::Line& line, const TextFormat& format,
                                            float width) const;
    void PaintGlyph(Painter& painter, const Glyph& glyph, Color color, Vec2 shift) const;

    const ShapedText& text;
    std::vector<Glyph> glyphs;
    float fontSize;
    bool clipped = false;
};

} // namespace drennholt
