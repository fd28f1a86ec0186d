/*
 * Fills `interactionMessage` afresh on each call, from `compose` if there is one and otherwise
 * from the translation of `localizationCode`.
 */
#include "game/player/interaction/ScreenMessageInteract.h"

#include "platform/localisation/Localisation.h"

namespace drennholt {

void ScreenMessageInteract::UpdateMessage() {
    interactionMessage = compose ? compose() : Translate(localizationCode);
}

void ScreenMessageInteract::DefaultUpdateMessage() {
    if (!compose)
        UpdateMessage();
}

} // namespace drennholt
