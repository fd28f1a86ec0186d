/*
 * Loads the languages, remembers which is current, and looks terms up in it and then in the first
 * language. Reading flattens nested maps into slash-separated terms, so a lookup is one map search
 * per language. Translate builds on Find, and between them a missing term is signalled once per
 * call. Index 0 is both the default and the fallback, so the order of the list matters.
 */
#include "platform/localisation/Localisation.h"

#include "engine/core/Assets.h"
#include "engine/core/Text.h"
#include "engine/scene/Device.h"
#include "platform/preferences/Preferences.h"

#include <algorithm>

namespace drennholt {

namespace {

constexpr std::string_view kLanguageKey = "Language";

// Joined keys can collide even when the maps differ: a key "Ranks/intern" beside a map Ranks that
// holds intern gives the same term twice, which is refused.
void ReadTerms(const DataNode& group, const std::string& path, Language& language) {
    for (const DataNode& node : group.Fields()) {
        if (node.IsMap())
            ReadTerms(node, path + node.Key() + "/", language);
        else if (!language.terms.emplace(path + node.Key(), node.As<std::string>()).second)
            node.Fail("is given twice");
    }
}

std::vector<Language> ShippedLanguages() {
    std::vector<Language> languages;
    for (const std::string& name : ListAssets("text", ".yaml"))
        languages.push_back(Language::From(DataNode::Load("text/" + name + ".yaml")));
    // Stable, so the other languages keep the order in which they were listed.
    std::ranges::stable_partition(languages, [](const Language& language) { return language.code == "en"; });
    return languages;
}

} // namespace

Language Language::From(const DataNode& file) {
    file.AllowOnly({"name", "code", "terms"});
    Language language{file.Get<std::string>("name"), file.Get<std::string>("code")};
    ReadTerms(file["terms"], "", language);
    return language;
}

Localisation::Localisation() : Localisation(ShippedLanguages()) {}

Localisation::Localisation(std::vector<Language> languages) : languages(std::move(languages)) {
    // The parameter of the same name has been moved from, hence the member is reached through
    // `this`.
    if (this->languages.empty())
        throw AssetError("assets/text: there is no language");
    current = IndexOf(Prefs().GetString(kLanguageKey)).value_or(0);
}

std::optional<std::size_t> Localisation::IndexOf(std::string_view nameOrCode) const {
    for (std::size_t index = 0; index < languages.size(); ++index)
        if (languages[index].name == nameOrCode || EqualsIgnoreCase(languages[index].code, nameOrCode))
            return index;
    return std::nullopt;
}

bool Localisation::SetLanguage(std::string_view nameOrCode) {
    const std::optional<std::size_t> index = IndexOf(nameOrCode);
    if (index && *index != current) {
        // Changed before the signal is raised, so that listeners already read the new language.
        current = *index;
        Prefs().SetString(kLanguageKey, CurrentLanguage().code);
        Prefs().Save();
        languageChanged();
    }
    return index.has_value();
}

std::optional<std::string> Localisation::Find(std::string_view term) const {
    for (const Language* language : {&CurrentLanguage(), &languages.front()}) {
        if (const auto found = language->terms.find(term); found != language->terms.end())
            return found->second;
        // Skipped for the first language, where both passes search the same terms; Translate
        // signals that case itself.
        if (current != 0 && language == &CurrentLanguage())
            untranslated(term);
    }
    return std::nullopt;
}

bool Localisation::Writes(std::string_view term) const {
    return languages.front().terms.contains(term);
}

std::string Localisation::Translate(std::string_view term, std::span<const FormatArgument> arguments) const {
    const std::optional<std::string> text = Find(term);
    if (!text && current == 0)
        untranslated(term);
    // Text that cannot be formatted is returned as written, placeholders and all.
    return text ? TryFormat(*text, arguments, CurrentLanguage().code).value_or(*text) : std::string(term);
}

std::string Translate(std::string_view term, std::initializer_list<FormatArgument> arguments) {
    return Service<Localisation>().Translate(term, arguments);
}

std::string CountedTerm(std::string_view term, std::int64_t count) {
    std::string counted(term);
    // Without a None form, 0 falls through to Many, as -1 does.
    if (count == 0 && Service<Localisation>().Writes(counted + "/None"))
        return counted + "/None";
    return counted + (count == 1 ? "/One" : "/Many");
}

} // namespace drennholt
