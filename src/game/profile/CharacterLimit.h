#pragma once

#include "engine/ui/InputField.h"

#include <string>

namespace drennholt {

/// Keeps a name field's text sanitised while the player types.
class CharacterLimit : public Component {
public:
    explicit CharacterLimit(Ref<InputField> inputField) : inputField(std::move(inputField)) {}

private:
    void OnStart() override;
    void CheckCharacterLimit(const std::string& text);

    Ref<InputField> inputField;
};

} // namespace drennholt
