#pragma once

#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"

namespace drennholt {

/// The settings panel's language. The choice is kept by the localisation itself.
class LanguageDropdown : public Component {
public:
    Ref<Dropdown> languageDropdown;

    void ChangeLanguage(int index);

private:
    void OnStart() override;
    /// Prompts keep their text until told.
    static void UpdateAllMessages();
};

/// Shows the game's version.
class GameVersionText : public Component {
public:
    Ref<Label> versionText;

private:
    void OnStart() override;
};

} // namespace drennholt
