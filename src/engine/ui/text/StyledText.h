#pragma once

#include "engine/core/Color.h"
#include "engine/ui/text/Font.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

struct TextStyle {
    Font font;
    float scale = 1;
    /// None for the label's own.
    std::optional<Color> color;
    bool underlined = false;
    /// Empty outside a link.
    std::string link;
};

/// A text without its markup, cut into runs of one style.
struct StyledText {
    struct Run {
        std::size_t begin = 0;
        std::size_t end = 0;
        TextStyle style;
    };

    static StyledText Plain(std::string_view text, Font font);
    /// See `TextFormat::richText`.
    static StyledText Parse(std::string_view markup, Font font);

    void Append(std::string_view more, const TextStyle& style);

    std::string text;
    std::vector<Run> runs;
};

} // namespace drennholt
