/*
 * Cleans, checks, stores and shows player names. Raw text passes through Sanitize, and TryValidate
 * then judges the cleaned result by its length and its blocked words. TrySave stores only a name
 * that passed, yet reading validates the stored text again, because the preferences may hold
 * anything. The outcome of that reading is kept in a shared SavedNameCheck until the stored text
 * changes.
 */
#include "game/profile/PlayerNameValidator.h"

#include "engine/core/Text.h"
#include "engine/scene/Device.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "game/profile/ProfileKeys.h"
#include "platform/preferences/Preferences.h"

#include <algorithm>
#include <array>
#include <utility>

namespace drennholt {

namespace {

/// Blocked anywhere in a name, even across spaces.
constexpr std::array kBlockedNameFragments{"fuck",       "shit",  "bitch", "asshole", "motherfucker",
                                           "cocksucker", "pussy", "whore", "slut",    "bastard"};
/// Blocked only as words of their own, since harmless names hold them.
constexpr std::array kBlockedNameTokens{"cunt", "fuk", "fuq"};

/// Beyond it lie the ornamental and historic alphabets.
constexpr char32_t kLastNameCharacter = 0xFFFF;

bool IsLetterOrDigit(char32_t character) {
    const CharacterClass kind = ClassOf(character);
    return kind == CharacterClass::Letter || kind == CharacterClass::DecimalDigit;
}

// Marks are allowed because accents and vowel signs may be characters of their own, and names in
// many scripts would lose them.
bool IsAllowedNameCharacter(char32_t character) {
    constexpr std::u32string_view kPunctuation = U" -_.'";
    return character <= kLastNameCharacter &&
           (IsLetterOrDigit(character) || ClassOf(character) == CharacterClass::Mark ||
            kPunctuation.find(character) != std::u32string_view::npos);
}

// The two strings are paired by position and must stay equally long: "4" stands at index 3 and
// becomes "a". Other characters come back unchanged.
char32_t NormalizeLeetCharacter(char32_t character) {
    constexpr std::u32string_view kDigits = U"013457";
    constexpr std::u32string_view kLetters = U"oieast";
    const std::size_t index = kDigits.find(character);
    return index == std::u32string_view::npos ? character : kLetters[index];
}

/// Takes out everything from a "<" to the next ">".
std::string RemoveRichTextTags(std::string_view text) {
    std::string plain;
    while (true) {
        const std::size_t open = text.find('<');
        const std::size_t close = text.find('>', open);
        // Covers a missing "<" too, since a search that starts at npos finds nothing. "a<b>c"
        // gives "ac", while "3 < 4" stays whole.
        if (close == std::string_view::npos)
            return plain.append(text);
        plain.append(text.substr(0, open));
        text.remove_prefix(close + 1);
    }
}

/// The characters that `keep` accepts, with one plain space wherever white space lay between them.
std::string KeepWords(std::u32string_view characters, bool (*keep)(char32_t)) {
    std::string words;
    bool spaceDue = false;
    for (const char32_t character : characters) {
        if (IsWhiteSpace(character)) {
            // The space is only noted here and written before the next kept character, so none can
            // lead or trail: "  a   b " gives "a b".
            spaceDue = !words.empty();
        } else if (keep(character)) {
            if (std::exchange(spaceDue, false))
                words += ' ';
            AppendUtf8(words, character);
        }
    }
    return words;
}

/// What the stored name came to when it was last validated. Names are read wherever one is shown, and a
/// profile may hold any text at all.
struct SavedNameCheck {
    std::string stored;
    bool isValid = false;
    std::string cleaned;
};

// Name and flag are written together, so that they cannot disagree.
void StoreName(std::string_view name, bool chosen) {
    Prefs().SetString(kPlayerNamePrefKey, name);
    Prefs().SetInt(kChosenNamePrefKey, chosen ? 1 : 0);
    PlayerPrefsSaveScheduler::RequestSave();
}

} // namespace

std::string PlayerNameValidator::Sanitize(std::string_view raw) {
    std::u32string characters = DecodeUtf8(RemoveRichTextTags(raw));
    // First, so that a tab or a line break vanishes instead of becoming a space.
    std::erase_if(characters, [](char32_t c) { return ClassOf(c) == CharacterClass::Control; });
    // The cut comes last, so tags and dropped characters do not use up the length.
    return LimitTextElements(KeepWords(characters, IsAllowedNameCharacter), kMaxNameLength);
}

bool PlayerNameValidator::TryValidate(std::string_view raw, std::string& cleaned) {
    // Measured in bytes before any decoding, so that a huge text costs nothing more. After the
    // other refusals `cleaned` holds the sanitized text, and callers must go by the result.
    if (raw.size() > kMostNameBytes) {
        cleaned.clear();
        return false;
    }
    cleaned = Sanitize(raw);
    return IsLengthValid(cleaned) && !ContainsBlockedWord(cleaned);
}

bool PlayerNameValidator::IsLengthValid(std::string_view cleaned) {
    const int length = CountTextElements(cleaned);
    return length >= kMinNameLength && length <= kMaxNameLength;
}

// Fragments are sought with the spaces taken out, so "bas tard" is refused. Tokens must equal a
// whole word: "Fuq Bob" is refused, but "Fuqua" passes.
bool PlayerNameValidator::ContainsBlockedWord(std::string_view cleaned) {
    const std::string normal = NormalizeForProfanityCheck(cleaned);
    const std::string joined = ReplaceAll(normal, " ", "");
    const std::vector<std::string> words = Split(normal, ' ');

    const auto isHeld = [&](const char* fragment) { return joined.find(fragment) != std::string::npos; };
    const auto isWord = [&](const char* token) { return std::ranges::count(words, token) > 0; };
    return std::ranges::any_of(kBlockedNameFragments, isHeld) ||
           std::ranges::any_of(kBlockedNameTokens, isWord);
}

// Lower-casing, digit replacement and the removal of punctuation work together: "B4.st-4rd"
// becomes "bastard".
std::string PlayerNameValidator::NormalizeForProfanityCheck(std::string_view cleaned) {
    std::u32string characters = DecodeUtf8(ToLower(cleaned));
    std::ranges::transform(characters, characters.begin(), NormalizeLeetCharacter);
    return KeepWords(characters, IsLetterOrDigit);
}

// Counts what a reader sees as one character, so a letter with a combining accent is 1.
int PlayerNameValidator::CountTextElements(std::string_view text) {
    return static_cast<int>(TextElements(text).size());
}

std::string PlayerNameValidator::LimitTextElements(std::string_view text, int maximum) {
    return LimitToElements(text, std::max(maximum, 0));
}

bool PlayerNameValidator::TrySave(std::string_view raw, std::string& cleaned) {
    if (!TryValidate(raw, cleaned))
        return false;
    SaveValidName(cleaned);
    return true;
}

// Checks nothing itself, so pass only what TryValidate has cleaned and accepted.
void PlayerNameValidator::SaveValidName(std::string_view cleaned) {
    StoreName(cleaned, true);
}

void PlayerNameValidator::ClearSavedName() {
    StoreName("", false);
}

bool PlayerNameValidator::TryGetSavedName(std::string& cleaned) {
    const std::string_view stored = Prefs().ViewString(kPlayerNamePrefKey);
    // An overlong text is refused at once by its size and never copied into the kept check.
    if (stored.size() > kMostNameBytes)
        return TryValidate(stored, cleaned);
    SavedNameCheck& check = Service<SavedNameCheck>();
    // Validation runs again only when the stored text differs from the one last checked.
    if (stored != check.stored) {
        check.stored = stored;
        check.isValid = TryValidate(stored, check.cleaned);
    }
    cleaned = check.cleaned;
    return check.isValid;
}

// The fallback is returned as it is, without validation.
std::string PlayerNameValidator::GetSavedDisplayName(std::string_view fallback) {
    std::string name;
    return TryGetSavedName(name) ? name : std::string(fallback);
}

void PlayerNameValidator::ApplyToText(Label* label, std::string_view raw, std::string_view fallback) {
    if (!label)
        return;
    std::string name;
    // Switched off for the fallback too, so any markup left in either text is shown as plain
    // characters.
    label->richText = false;
    label->SetText(TryValidate(raw, name) ? name : std::string(fallback));
}

void PlayerNameValidator::ConfigureInputField(InputField* field) {
    // A field never takes its text for markup, so the length is all there is to set.
    if (field)
        field->characterLimit = kMaxNameLength;
}

} // namespace drennholt
