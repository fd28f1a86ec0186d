#pragma once

namespace drennholt {

class FirstPersonController;

/// Gives a character's template its hands: interaction, held items, bat, flashlight and walkie-talkie. The
/// character's references have to be set, with `itemHoldPosition` at the eyes.
void WireEquipment(FirstPersonController& player);

} // namespace drennholt
