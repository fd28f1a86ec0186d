/*
 * Keeps one shaped text and one block set from it, and redoes either only when what it was made
 * from changes. Both entry points prepare first, so measuring and then setting the same text
 * shapes it once.
 */
#include "engine/ui/text/Typesetter.h"

namespace drennholt {

Vec2 Typesetter::Measure(const std::string& text, const TextFormat& format, float width) {
    Prepare(text, format);
    if (unwrappedSize.x <= width)
        return unwrappedSize;
    // Lines are broken in units of the font size: 200 wide at size 20 breaks at just over 10.
    return BreakLines(shaped, format, (width + TextBlock::kSlack) / format.fontSize).size * format.fontSize;
}

const TextBlock& Typesetter::Set(const std::string& text, const TextFormat& format, Vec2 box) {
    Prepare(text, format);
    if (!block || box != blockBox) {
        block.emplace(shaped, format, box);
        blockBox = box;
    }
    return *block;
}

void Typesetter::Prepare(const std::string& text, const TextFormat& format) {
    if (preparedFormat == format && preparedText == text)
        return;
    // The block refers to `shaped`, so it goes before that is replaced.
    block.reset();
    shaped = ShapedText(format.richText ? StyledText::Parse(text, format.font)
                                        : StyledText::Plain(text, format.font));
    unwrappedSize = BreakLines(shaped, format, kInfinity).size * format.fontSize;
    preparedText = text;
    preparedFormat = format;
}

} // namespace drennholt
