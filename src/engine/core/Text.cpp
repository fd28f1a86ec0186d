/*
 * Handles UTF-8 text by character, by visible element and by byte, with ICU for whatever needs
 * Unicode data. Text bound for ICU's string functions passes through `ToIcu`, which drops invalid
 * bytes first, and comes back through `FromIcu`. The three `LimitTo` functions share `Limit`,
 * which takes whole pieces from `TextElements` and is told how to measure them. `ReplaceAll`,
 * `Split` and the parsers work on plain bytes without checking them as UTF-8.
 */
#include "engine/core/Text.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace drennholt {

namespace {

/// Visits a negative value for each run of bytes that is no character.
template <class Visit>
void ForEachCharacter(std::string_view text, Visit visit) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    for (std::size_t at = 0; at < text.size();) {
        UChar32 character = 0;
        // The macro moves `at` past what it read, so the loop itself has no increment.
        U8_NEXT(bytes, at, text.size(), character); // NOLINT(bugprone-inc-dec-in-conditions)
        visit(character);
    }
}

icu::UnicodeString ToIcu(std::string_view text) {
    // `fromUTF8` would put U+FFFD in place of bad bytes; dropping them first keeps it out of the
    // results.
    return icu::UnicodeString::fromUTF8(DropInvalidUtf8(text));
}

std::string FromIcu(const icu::UnicodeString& text) {
    std::string utf8;
    return text.toUTF8String(utf8);
}

icu::Locale LocaleOf(std::string_view language) {
    return language.empty() ? icu::Locale::getRoot() : icu::Locale(std::string(language).c_str());
}

// One iterator per thread, made on first use, because it holds the text and position of the
// current walk. A caller must set its own text and finish before another use on that thread.
icu::BreakIterator& ElementBreaks() {
    thread_local const auto breaks = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("ICU cannot split text: ") + u_errorName(status));
        return made;
    }();
    return *breaks;
}

template <class Measure>
std::string Limit(std::string_view text, std::size_t room, Measure measure) {
    std::string kept;
    for (const std::string& element : TextElements(text)) {
        const std::size_t size = measure(element);
        // Stops at the first element that does not fit, even if a later one would, so the result
        // is an unbroken prefix. The test also keeps `room` from wrapping. With room for 2 bytes,
        // "né" gives "n", as é needs 2 and 1 is left.
        if (size > room)
            break;
        room -= size;
        kept += element;
    }
    return kept;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    // `from_chars` takes no leading plus, so one is removed. "+-5" keeps its plus and fails.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    Number number{};
    const auto result = std::from_chars(text.begin(), text.end(), number);
    // Leftover characters, as in "12a", make it fail, and so do empty text and a number out of
    // range.
    return result.ec == std::errc() && result.ptr == text.end() ? std::optional(number) : std::nullopt;
}

} // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string characters;
    ForEachCharacter(text, [&](UChar32 character) {
        if (character >= 0)
            characters += static_cast<char32_t>(character);
    });
    return characters;
}

std::string EncodeUtf8(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters)
        AppendUtf8(text, character);
    return text;
}

void AppendUtf8(std::string& text, char32_t character) {
    if (character > UCHAR_MAX_VALUE || U_IS_SURROGATE(character))
        return;
    std::size_t end = text.size();
    // `U8_APPEND_UNSAFE` writes by index without a bounds check, so the room must exist first.
    text.resize(end + U8_LENGTH(character));
    U8_APPEND_UNSAFE(text, end, character);
}

bool IsValidUtf8(std::string_view text) {
    bool valid = true;
    ForEachCharacter(text, [&](UChar32 character) { valid = valid && character >= 0; });
    return valid;
}

std::string DropInvalidUtf8(std::string_view text) {
    return IsValidUtf8(text) ? std::string(text) : EncodeUtf8(DecodeUtf8(text));
}

std::vector<std::string> TextElements(std::string_view text) {
    const icu::UnicodeString whole = ToIcu(text);
    icu::BreakIterator& breaks = ElementBreaks();
    // The iterator refers to `whole` without owning it, so `whole` has to outlive the loop.
    breaks.setText(whole);

    std::vector<std::string> elements;
    for (int start = 0, end = breaks.next(); end != icu::BreakIterator::DONE;
         start = end, end = breaks.next())
        elements.push_back(FromIcu(whole.tempSubStringBetween(start, end)));
    return elements;
}

std::string LimitToElements(std::string_view text, std::size_t maxElements) {
    return Limit(text, maxElements, [](const std::string&) { return 1; });
}

std::string LimitToBytes(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return DropInvalidUtf8(text);
    return Limit(text, maxBytes, [](const std::string& element) { return element.size(); });
}

std::string LimitToUtf16Units(std::string_view text, std::size_t maxUnits) {
    // No character takes more UTF-16 units than UTF-8 bytes, so a small enough byte count settles
    // it without splitting.
    if (text.size() <= maxUnits)
        return DropInvalidUtf8(text);
    return Limit(text, maxUnits, [](const std::string& element) { return ToIcu(element).length(); });
}

CharacterClass ClassOf(char32_t character) {
    const std::uint32_t category = U_GET_GC_MASK(static_cast<UChar32>(character));
    if (category & U_GC_L_MASK)
        return CharacterClass::Letter;
    // Enclosing marks are left out and fall to `Other`, as do numbers that are not decimal digits,
    // such as ².
    if (category & (U_GC_MN_MASK | U_GC_MC_MASK))
        return CharacterClass::Mark;
    if (category & U_GC_ND_MASK)
        return CharacterClass::DecimalDigit;
    return category & U_GC_CC_MASK ? CharacterClass::Control : CharacterClass::Other;
}

bool IsWhiteSpace(char32_t character) {
    return u_isUWhiteSpace(static_cast<UChar32>(character));
}

bool IsBlank(std::string_view text) {
    return std::ranges::all_of(DecodeUtf8(text), IsWhiteSpace);
}

std::string Trim(std::string_view text) {
    const std::u32string characters = DecodeUtf8(text);
    std::u32string_view kept = characters;
    while (!kept.empty() && IsWhiteSpace(kept.front()))
        kept.remove_prefix(1);
    while (!kept.empty() && IsWhiteSpace(kept.back()))
        kept.remove_suffix(1);
    return EncodeUtf8(kept);
}

std::string ToUpper(std::string_view text, std::string_view language) {
    return FromIcu(ToIcu(text).toUpper(LocaleOf(language)));
}

std::string ToLower(std::string_view text, std::string_view language) {
    return FromIcu(ToIcu(text).toLower(LocaleOf(language)));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Most texts that are compared are ids, which part ways at a plain character without ICU's help.
    const auto folded = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    const auto [inA, inB] = std::ranges::mismatch(a, b, {}, folded, folded);
    const auto isPlain = [](auto at, std::string_view text) { return at == text.end() || U8_IS_SINGLE(*at); };
    // A plain character or an end on both sides decides it: "abc" and "abd" differ. "Straße" and
    // "STRASSE" part at ß, which is not plain, so ICU folds it to "ss" and finds them equal.
    if (isPlain(inA, a) && isPlain(inB, b))
        return inA == a.end() && inB == b.end();
    return ToIcu(a).caseCompare(ToIcu(b), U_FOLD_CASE_DEFAULT) == 0;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would match at 0 forever. Replaced text is not searched again: "aaa" with
    // "aa" turned to "b" gives "ba".
    for (std::size_t at = text.find(from); !from.empty() && at != text.npos; at = text.find(from)) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    // Starting with one piece means n separators give n + 1: "a,,b" has an empty middle, and empty
    // text gives one empty piece.
    std::vector<std::string> pieces(1);
    for (const char byte : text) {
        if (byte == separator)
            pieces.emplace_back();
        else
            pieces.back() += byte;
    }
    return pieces;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    return ParseNumber<std::int64_t>(text);
}

std::optional<double> ParseReal(std::string_view text) {
    const std::optional<double> number = ParseNumber<double>(text);
    // `from_chars` also accepts "inf" and "nan", which are refused here.
    return number && std::isfinite(*number) ? number : std::nullopt;
}

} // namespace drennholt
