/*
 * Fills placeholders in patterns at run time. `TryFormat` copies plain text and hands the inside
 * of each pair of braces to `Fill`, which finds the argument, parses the picture and draws the
 * value. Numbers are drawn with a point first, which is then swapped for the language's separator.
 * A fault anywhere comes back as an empty optional and ends the whole format.
 */
#include "engine/core/Format.h"

#include "engine/core/Text.h"

#include <fmt/core.h>
#include <unicode/dcfmtsym.h>

#include <algorithm>

namespace drennholt {

namespace {

/// "00.0" asks for at least two whole digits and exactly one decimal.
struct Picture {
    std::size_t wholeDigits = 0;
    std::size_t decimals = 0;
};

// "00.0" gives 2 and 1, and "00" gives 2 and 0. Empty text, a second point or any other character
// is refused.
std::optional<Picture> ParsePicture(std::string_view text) {
    const std::vector<std::string> sides = Split(text, '.');
    if (text.empty() || sides.size() > 2 || text.find_first_not_of("0.") != text.npos)
        return std::nullopt;
    return Picture{sides[0].size(), sides.size() == 2 ? sides[1].size() : 0};
}

std::string Draw(std::int64_t number, Picture picture) {
    const std::string decimals = picture.decimals > 0 ? "." + std::string(picture.decimals, '0') : "";
    // The sign takes up width, so a negative number gets one more: -5 with "00" is padded to 3 and
    // gives "-05". Decimals of an integer are just zeros.
    return fmt::format("{:0{}}{}", number, picture.wholeDigits + (number < 0), decimals);
}

std::string Draw(double number, Picture picture) {
    // The width counts everything: -3.14 with "00.0" needs 2 + 1 + 1 + 1 = 5 and gives "-03.1".
    const std::size_t width = picture.wholeDigits + (number < 0) + (picture.decimals > 0) + picture.decimals;
    return fmt::format("{:0{}.{}f}", number, width, picture.decimals);
}

std::string WithDecimalSeparator(std::string number, std::string_view language) {
    if (language.empty() || number.find('.') == number.npos)
        return number;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(std::string(language).c_str());
    const icu::DecimalFormatSymbols symbols(locale, status);
    const icu::Locale answering = symbols.getLocale(ULOC_VALID_LOCALE, status);
    // For a language that it does not know, ICU would answer with this machine's habits.
    if (U_FAILURE(status) || std::string_view(answering.getLanguage()) != locale.getLanguage())
        return number;
    std::string separator;
    return ReplaceAll(number, ".",
                      symbols.getSymbol(symbols.kDecimalSeparatorSymbol).toUTF8String(separator));
}

const FormatArgument* FindArgument(std::string_view key, std::span<const FormatArgument> arguments) {
    // A key that is a number is always a position, even if some argument has that name.
    if (const auto index = ParseInteger(key))
        return *index >= 0 && *index < std::ssize(arguments) ? &arguments[*index] : nullptr;
    const auto named = std::ranges::find(arguments, key, &FormatArgument::name);
    // Arguments given without a name have an empty one, so "{}" would otherwise match the first of
    // them.
    return key.empty() || named == arguments.end() ? nullptr : &*named;
}

std::optional<std::string> Fill(std::string_view placeholder, std::span<const FormatArgument> arguments,
                                std::string_view language) {
    const std::size_t colon = placeholder.find(':');
    const FormatArgument* argument = FindArgument(placeholder.substr(0, colon), arguments);
    const bool hasPicture = colon != placeholder.npos;
    // No picture gives a default `Picture`, not an empty optional, so an empty one here means a
    // malformed picture.
    const auto picture = hasPicture ? ParsePicture(placeholder.substr(colon + 1)) : Picture();
    if (!argument || !picture)
        return std::nullopt;

    if (const auto* integer = std::get_if<std::int64_t>(&argument->value))
        return WithDecimalSeparator(Draw(*integer, *picture), language);
    // Seven digits hide the noise of a float widened to double: 0.1f prints as 0.1, not
    // 0.10000000149.
    if (const auto* real = std::get_if<double>(&argument->value))
        return WithDecimalSeparator(hasPicture ? Draw(*real, *picture) : fmt::format("{:.7g}", *real),
                                    language);
    // Text ignores its picture, though a malformed one has already been refused above.
    return std::get<std::string>(argument->value);
}

} // namespace

std::optional<std::string> TryFormat(std::string_view pattern, std::span<const FormatArgument> arguments,
                                     std::string_view language) {
    std::string result;
    for (std::size_t brace; (brace = pattern.find_first_of("{}")) != pattern.npos;) {
        result += pattern.substr(0, brace);
        pattern.remove_prefix(brace);

        // "{{0}}" comes out as "{0}": each doubled brace yields one, and the 0 between them is
        // plain text.
        if (pattern.starts_with("{{") || pattern.starts_with("}}")) {
            result += pattern.front();
            pattern.remove_prefix(2);
            continue;
        }

        const std::size_t close = pattern.find('}');
        // A close at 0 is a lone "}"; no close at all is a "{" left open.
        if (close == 0 || close == pattern.npos)
            return std::nullopt;
        const std::optional<std::string> filled = Fill(pattern.substr(1, close - 1), arguments, language);
        if (!filled)
            return std::nullopt;
        // Goes to the result and not back into the pattern, so braces inside an argument are not
        // expanded.
        result += *filled;
        pattern.remove_prefix(close + 1);
    }
    return result.append(pattern);
}

} // namespace drennholt
