/*
 * Holds the owner's talk state and passes it to the sound, the HUD label and, in a session with
 * others, the voice controller.
 */
#include "game/player/hands/WalkieTalkie.h"

#include "game/player/Tags.h"
#include "game/player/hands/WalkieTalkieController.h"
#include "net/session/NetworkRunner.h"
#include "platform/localisation/LocalisedLabel.h"

namespace drennholt {

void WalkieTalkie::OnSpawned() {
    if (!HasStateAuthority())
        return;
    walkieText = FindTagged<LocalisedLabel>(kWalkieTextTag);
    ShowState();
}

void WalkieTalkie::SetEquipped(bool equipped) {
    if (HasListeners())
        walkieController->walkieEquipped = equipped;
    // `HeldItemButtons` calls this every frame; without the check on `walkieOn`, the off sound
    // would play each time.
    if (walkieOn && !equipped)
        WalkieOff();
}

void WalkieTalkie::Switch(bool on) {
    walkieOn = on;
    if (HasListeners())
        walkieController->walkieUsing = on;
    itemAudioSource->PlayOneShot(on ? walkieOnSound : walkieOffSound);
    ShowState();
}

void WalkieTalkie::ShowState() const {
    if (walkieText)
        walkieText->SetTerm(walkieOn ? "WalkieOn" : "WalkieOff");
}

// When this is false, the controller's flags are left as they are.
bool WalkieTalkie::HasListeners() const {
    return walkieController && Runner() && !Runner()->IsSinglePlayer();
}

} // namespace drennholt
