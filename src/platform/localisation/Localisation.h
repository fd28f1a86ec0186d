#pragma once

#include "engine/core/DataNode.h"
#include "engine/core/Format.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

/// One file of assets/text/.
struct Language {
    /// Maps nested under `terms` spell a path: `Ranks: {intern: ...}` is the term "Ranks/intern".
    static Language From(const DataNode& file);

    /// In the language itself, as the settings list it: "Español".
    std::string name;
    /// "es"
    std::string code;
    std::map<std::string, std::string, std::less<>> terms;
};

/// The texts that the player reads, in the language that they chose. A device's service.
class Localisation {
public:
    /// With the languages in assets/text/, English first.
    Localisation();
    /// The first language is the default, and stands in for any term that another lacks.
    explicit Localisation(std::vector<Language> languages);

    const std::vector<Language>& Languages() const { return languages; }
    const Language& CurrentLanguage() const { return languages[current]; }
    /// By name or code. The choice is kept in the profile. False when there is no such language.
    bool SetLanguage(std::string_view nameOrCode);

    /// The text as written, with its placeholders.
    std::optional<std::string> Find(std::string_view term) const;
    /// Whether English, which every language follows, writes the term.
    bool Writes(std::string_view term) const;

    /// The text with its placeholders filled in, or the term itself when nobody has written one.
    std::string Translate(std::string_view term, std::span<const FormatArgument> arguments = {}) const;

    Signal<> languageChanged;
    /// Raised with a term that the current language has no text for, when another stands in: English for
    /// another language, or the term itself for English. A caller of `Find` that holds its own English is
    /// not told on in English. Translators follow it, and a test follows it to find what is missing.
    Signal<std::string_view> untranslated;

private:
    std::optional<std::size_t> IndexOf(std::string_view nameOrCode) const;

    std::vector<Language> languages;
    std::size_t current = 0;
};

/// `Translate("Quota", {{"sold", 40}, {"quota", 130}})`, in the current device's language.
std::string Translate(std::string_view term, std::initializer_list<FormatArgument> arguments = {});

/// The term of a text that follows a count: `term` + "/One" for exactly one, `term` + "/None" for zero when
/// English writes that form, and `term` + "/Many" for any other. Every language writes One and Many, so one
/// whose nouns stay singular after a number, as Turkish's do, writes the same text twice; None is for a
/// count of zero that reads better as words, such as "Last day", and then every language writes it too.
std::string CountedTerm(std::string_view term, std::int64_t count);

} // namespace drennholt
