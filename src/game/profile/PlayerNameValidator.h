#pragma once

#include <string>
#include <string_view>

namespace drennholt {

class InputField;
class Label;

/// The rules of the player's name. Every name that is shown or stored goes through here, whether it was
/// typed, loaded, or sent by another player. Lengths count text elements: a letter with its accents is one.
class PlayerNameValidator {
public:
    static constexpr int kMinNameLength = 4;
    static constexpr int kMaxNameLength = 16;
    /// Far more than 16 letters with all their accents take. A longer text is no name, and is not cleaned at
    /// all: it could only have come from a damaged profile or a hostile peer.
    static constexpr std::size_t kMostNameBytes = 4096;

    /// Drops markup and whatever a name may not hold, collapses and trims spaces, and cuts to the longest
    /// length.
    static std::string Sanitize(std::string_view raw);
    /// Gives the sanitised name in `cleaned`, valid or not, but nothing for a text beyond `kMostNameBytes`.
    static bool TryValidate(std::string_view raw, std::string& cleaned);

    static bool IsLengthValid(std::string_view cleaned);
    static bool ContainsBlockedWord(std::string_view cleaned);
    /// Lower case, with digits read as the letters that they resemble, and without punctuation or accent
    /// marks.
    static std::string NormalizeForProfanityCheck(std::string_view cleaned);

    static int CountTextElements(std::string_view text);
    static std::string LimitTextElements(std::string_view text, int maximum);

    /// Validates, and saves the name if it is valid.
    static bool TrySave(std::string_view raw, std::string& cleaned);
    static void SaveValidName(std::string_view cleaned);
    static void ClearSavedName();
    /// A saved name is trusted no more than a typed one: it is validated, once for each text stored.
    static bool TryGetSavedName(std::string& cleaned);
    static std::string GetSavedDisplayName(std::string_view fallback);

    // Both ignore a missing widget.
    /// Turns the label's markup off, and shows the name if it is valid or `fallback` if not.
    static void ApplyToText(Label* label, std::string_view raw, std::string_view fallback);
    static void ConfigureInputField(InputField* field);
};

} // namespace drennholt
