#pragma once

#include "engine/ui/text/TextBlock.h"

#include <optional>
#include <string>

namespace drennholt {

/// Sets a widget's text, and keeps the work for as long as it is asked the same.
class Typesetter {
public:
    /// The size that the text needs when it may be at most `width` wide, without shrinking.
    Vec2 Measure(const std::string& text, const TextFormat& format, float width);
    /// Good until the next call.
    const TextBlock& Set(const std::string& text, const TextFormat& format, Vec2 box);

private:
    void Prepare(const std::string& text, const TextFormat& format);

    std::string preparedText;
    std::optional<TextFormat> preparedFormat;
    ShapedText shaped;
    Vec2 unwrappedSize{};
    std::optional<TextBlock> block;
    Vec2 blockBox{};
};

} // namespace drennholt
