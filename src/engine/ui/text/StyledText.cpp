/*
 * Reads simple markup into plain text and runs of one style. `Parse` walks from one "<" to the
 * next, and a tag that means something ends the stretch of text before it, while anything else
 * stays in the text as written. `OpenTags` keeps the tags in force and works out the style from
 * them afresh each time, so ending a tag needs no undoing.
 */
#include "engine/ui/text/StyledText.h"

#include "engine/core/Text.h"

#include <algorithm>
#include <charconv>

namespace drennholt {

namespace {

// Views into the markup, which must outlive every tag taken from it.
struct Tag {
    std::string_view name;
    std::string_view value;
};

/// From what stands between the angle brackets.
Tag SplitTag(std::string_view inside) {
    // Only the first equals sign divides, so a link may contain more of them. Quotes go only as a
    // pair, and the check on the size keeps a lone one from counting twice.
    const std::size_t equals = inside.find('=');
    if (equals == std::string_view::npos)
        return {inside, {}};
    std::string_view value = inside.substr(equals + 1);
    if (value.size() >= 2 && value.starts_with('"') && value.ends_with('"'))
        value = value.substr(1, value.size() - 2);
    return {inside.substr(0, equals), value};
}

std::optional<Color> ParseColor(std::string_view value) {
    const bool hasAlpha = value.size() == std::string_view("#rrggbbaa").size();
    if (!value.starts_with('#') || (!hasAlpha && value.size() != std::string_view("#rrggbb").size()))
        return std::nullopt;
    std::uint32_t bits = 0;
    const char* end = value.data() + value.size();
    // Stopping early means that a character was no hex digit, as in "#12x456".
    if (std::from_chars(value.data() + 1, end, bits, 16).ptr != end)
        return std::nullopt;
    // "#ff000080" gives the colour ff0000 and an alpha of 128 / 255, about 0.5.
    return hasAlpha ? Color::Hex(bits >> 8, static_cast<float>(bits & 0xff) / 255) : Color::Hex(bits);
}

std::optional<float> ParsePercentage(std::string_view value) {
    constexpr double kLargest = 1000;
    const auto number = value.ends_with('%') ? ParseReal(value.substr(0, value.size() - 1)) : std::nullopt;
    // "150%" gives 1.5. Zero, negative numbers and anything above 1000% are refused, which leaves
    // the tag in the text.
    return number && *number > 0 && *number <= kLargest ? std::optional<float>(*number / 100) : std::nullopt;
}

/// False when the tag means nothing.
bool Apply(const Tag& tag, TextStyle& style) {
    if (tag.name == "b")
        style.font.bold = true;
    else if (tag.name == "i")
        style.font.italic = true;
    else if (tag.name == "u")
        style.underlined = true;
    else if (tag.name == "link")
        style.link = tag.value;
    else if (const auto color = ParseColor(tag.value); color && tag.name == "color")
        style.color = color;
    else if (const auto scale = ParsePercentage(tag.value); scale && tag.name == "size")
        style.scale = *scale;
    else
        return false;
    return true;
}

/// Tags need not nest: an end tag ends the latest of its name.
class OpenTags {
public:
    /// False when the tag means nothing here.
    bool Take(const Tag& tag) {
        if (!tag.name.starts_with('/')) {
            // Applied to a throwaway style just to learn whether the tag is valid; `Style` applies
            // it in earnest.
            TextStyle trial;
            const bool known = Apply(tag, trial);
            if (known)
                tags.push_back(tag);
            return known;
        }
        const auto opening = std::ranges::find(tags.rbegin(), tags.rend(), tag.name.substr(1), &Tag::name);
        if (opening == tags.rend())
            return false;
        // The base of a reverse iterator is one past its element, so it takes one more step to
        // erase the element itself.
        tags.erase(std::next(opening).base());
        return true;
    }

    TextStyle Style(Font font) const {
        TextStyle style{.font = font};
        // Later tags overwrite earlier ones: blue inside red is blue, and red returns when blue
        // ends. Sizes do not multiply, so 200% inside 150% is 200%.
        for (const Tag& tag : tags)
            Apply(tag, style);
        return style;
    }

private:
    std::vector<Tag> tags;
};

} // namespace

StyledText StyledText::Plain(std::string_view text, Font font) {
    StyledText plain;
    plain.Append(text, {.font = font});
    return plain;
}

StyledText StyledText::Parse(std::string_view markup, Font font) {
    StyledText parsed;
    OpenTags open;
    std::size_t taken = 0;
    for (std::size_t start = markup.find('<'); start != std::string_view::npos;
         start = markup.find('<', start + 1)) {
        const std::size_t end = markup.find_first_of("<>", start + 1);
        // In "a < b <i>" the first bracket runs into another one before any ">", so it is text.
        if (end == std::string_view::npos || markup[end] == '<')
            continue;
        const Tag tag = SplitTag(markup.substr(start + 1, end - start - 1));
        // Taken before `Take` changes the open tags, since the text in front of the tag still has
        // the old style.
        const TextStyle before = open.Style(font);
        // Skipping leaves `taken` where it was, so the unknown tag goes out with the next stretch
        // of text.
        if (tag.name != "br" && !open.Take(tag))
            continue;
        parsed.Append(markup.substr(taken, start - taken), before);
        if (tag.name == "br")
            parsed.Append("\n", before);
        taken = end + 1;
    }
    parsed.Append(markup.substr(taken), open.Style(font));
    return parsed;
}

void StyledText::Append(std::string_view more, const TextStyle& style) {
    const std::size_t begin = text.size();
    text += DropInvalidUtf8(more);
    // Runs are never empty, and together they cover the text in order without gaps. An empty text
    // has none.
    if (text.size() > begin)
        runs.push_back({begin, text.size(), style});
}

} // namespace drennholt
