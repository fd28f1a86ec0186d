/*
 * Fills a dropdown from the localisation's languages when the component starts, then hands each
 * choice of the player back to the localisation and has the scene's prompts rewrite their text. A
 * separate small component writes the game's version into a label.
 */
#include "game/menu/LanguageDropdown.h"

#include "engine/core/Program.h"
#include "engine/scene/Device.h"
#include "game/player/interaction/ScreenMessageInteract.h"
#include "platform/localisation/Localisation.h"

namespace drennholt {

void LanguageDropdown::OnStart() {
    if (!languageDropdown)
        return;
    const Localisation& localisation = Service<Localisation>();
    std::vector<std::string> names;
    int current = Dropdown::kNone;
    for (const Language& language : localisation.Languages()) {
        // Taken before the push, so the size is the index this name is about to get: 2 for the
        // third language.
        if (language.code == localisation.CurrentLanguage().code)
            current = static_cast<int>(names.size());
        names.push_back(language.name);
    }
    languageDropdown->SetOptions(std::move(names));
    // Set silently and before connecting, so that showing the current language does not count as
    // choosing one.
    languageDropdown->SetValueSilently(current);
    languageDropdown->valueChanged.Connect(this, &LanguageDropdown::ChangeLanguage);
}

void LanguageDropdown::ChangeLanguage(int index) {
    if (!languageDropdown || index < 0 || index >= static_cast<int>(languageDropdown->Options().size()))
        return;
    Service<Localisation>().SetLanguage(languageDropdown->Options()[static_cast<std::size_t>(index)]);
    UpdateAllMessages();
}

void LanguageDropdown::UpdateAllMessages() {
    for (ScreenMessageInteract* prompt : World().FindAll<ScreenMessageInteract>())
        prompt->UpdateMessage();
}

void GameVersionText::OnStart() {
    if (!versionText) {
        LogWarning("GameVersionDisplay: the version label is not assigned.");
        return;
    }
    versionText->SetText(std::string(Version()));
}

} // namespace drennholt
