/*
 * Turns free text and numbers into forms fit for analytics: tidy names, non-blank values, short
 * hashes and coarse range labels. Hashing and length counting share ToUtf16, so both work on
 * UTF-16 units rather than on the UTF-8 bytes that come in. No function keeps state between calls.
 */
#include "game/profile/AnalyticsText.h"

#include "engine/core/Text.h"

#include <fmt/core.h>

#include <cstdint>

namespace drennholt {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (const char32_t character : DecodeUtf8(text)) {
        if (character <= 0xFFFF) {
            units += static_cast<char16_t>(character);
        } else {
            // Above U+FFFF a character takes two units: U+1F600 leaves the offset 0xF600, which
            // splits into 0xD83D and 0xDE00.
            const char32_t offset = character - 0x10000;
            units += static_cast<char16_t>(0xD800 + (offset >> 10));
            units += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        }
    }
    return units;
}

} // namespace

std::string SanitizeAnalyticsName(std::string_view name, std::size_t maxLength) {
    constexpr const char* kNameless = "qv_value";
    const std::string trimmed = Trim(name);
    if (trimmed.empty())
        return kNameless;

    // The prefix counts towards maxLength: "2 Slots" becomes "qv_2_slots", and a limit of 5 leaves
    // "qv_2".
    std::string clean = IsAsciiLetter(trimmed.front()) ? "" : "qv_";
    for (const char c : name) {
        if (c >= 'A' && c <= 'Z')
            clean += static_cast<char>(c - 'A' + 'a');
        else if (IsAsciiLetter(c) || (c >= '0' && c <= '9'))
            clean += c;
        else if (c == '_' || c == ' ' || c == '-')
            clean += '_';
    }
    // Cutting comes before stripping, as the cut may itself leave an underscore at the end.
    clean = clean.substr(0, maxLength);
    clean.erase(clean.find_last_not_of('_') + 1);
    clean.erase(0, clean.find_first_not_of('_'));
    return clean.empty() ? kNameless : clean;
}

std::string SafeValue(std::string_view text, std::string_view fallback) {
    const std::string trimmed = Trim(text);
    return trimmed.empty() ? std::string(fallback) : trimmed;
}

std::string HashForAnalytics(std::string_view text) {
    const std::u16string units = ToUtf16(text);
    if (units.empty())
        return "none";

    // FNV-1a, a whole unit at a time.
    constexpr std::uint32_t kOffsetBasis = 2166136261;
    constexpr std::uint32_t kPrime = 16777619;
    std::uint32_t hash = kOffsetBasis;
    for (const char16_t unit : units)
        hash = (hash ^ unit) * kPrime;
    return fmt::format("{:08x}", hash);
}

std::size_t Utf16Length(std::string_view text) {
    return ToUtf16(text).size();
}

// The bounds must ascend. A value equal to a bound belongs to the bucket above it.
std::string_view Bucket(int value, int small, int medium, int large, int huge) {
    if (value <= 0)
        return "zero";
    if (value < small)
        return "low";
    if (value < medium)
        return "mid";
    if (value < large)
        return "high";
    return value < huge ? "very_high" : "whale";
}

} // namespace drennholt
