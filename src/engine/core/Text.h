#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every text in the game is UTF-8. Whatever here works on characters drops bytes that are not.

namespace drennholt {

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view characters);
void AppendUtf8(std::string& text, char32_t character);
bool IsValidUtf8(std::string_view text);
std::string DropInvalidUtf8(std::string_view text);

/// What a reader takes for one character each: a letter with its accents, a flag, a joined emoji.
std::vector<std::string> TextElements(std::string_view text);

// The longest start of a text within a limit. None of these cuts a text element in half.
std::string LimitToElements(std::string_view text, std::size_t maxElements);
std::string LimitToBytes(std::string_view text, std::size_t maxBytes);
std::string LimitToUtf16Units(std::string_view text, std::size_t maxUnits);

enum class CharacterClass {
    Letter,
    /// A non-spacing or spacing mark, which combines with the character before it.
    Mark,
    DecimalDigit,
    /// Tabs and line breaks too, though they are also white space.
    Control,
    Other,
};

CharacterClass ClassOf(char32_t character);
bool IsWhiteSpace(char32_t character);

/// Empty, or white space only.
bool IsBlank(std::string_view text);
std::string Trim(std::string_view text);

/// By the rules of a language code such as "tr"; with none or an unknown one, by the rules all share.
std::string ToUpper(std::string_view text, std::string_view language = {});
std::string ToLower(std::string_view text, std::string_view language = {});
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// Keeps empty pieces.
std::vector<std::string> Split(std::string_view text, char separator);

// The whole text must be the number, and a real must be finite.
std::optional<std::int64_t> ParseInteger(std::string_view text);
std::optional<double> ParseReal(std::string_view text);

} // namespace drennholt
