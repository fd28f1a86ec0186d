#pragma once

#include "engine/scene/Component.h"

namespace drennholt {

/// The prompt of the interactable that it is on.
class ScreenMessageInteract : public Component {
public:
    /// One that always says the same.
    explicit ScreenMessageInteract(std::string localizationCode)
        : localizationCode(std::move(localizationCode)) {}

    /// One that depends on how things stand, as a lever's does. `compose` gives the text, translated.
    explicit ScreenMessageInteract(std::function<std::string()> compose) : compose(std::move(compose)) {}

    /// Brings `interactionMessage` up to date, in the player's language.
    void UpdateMessage();
    /// The same, but only for one that always says the same.
    void DefaultUpdateMessage();

    std::string interactionMessage;

private:
    std::string localizationCode;
    std::function<std::string()> compose;
};

} // namespace drennholt
