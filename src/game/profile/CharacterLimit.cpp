/*
 * Replaces a name field's text with its sanitised form whenever a change leaves the two different.
 */
#include "game/profile/CharacterLimit.h"

#include "game/profile/PlayerNameValidator.h"

namespace drennholt {

void CharacterLimit::OnStart() {
    PlayerNameValidator::ConfigureInputField(inputField.Get());
    inputField->valueChanged.Connect(this, &CharacterLimit::CheckCharacterLimit);
}

void CharacterLimit::CheckCharacterLimit(const std::string& text) {
    const std::string cleaned = PlayerNameValidator::Sanitize(text);
    // Text that needs no correction returns here, so the caret stays where the player put it.
    if (cleaned == text)
        return;
    inputField->SetTextSilently(cleaned);
    inputField->MoveCaretToEnd();
}

} // namespace drennholt
