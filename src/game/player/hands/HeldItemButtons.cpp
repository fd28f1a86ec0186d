/*
 * Ties the HUD's tool buttons to the owner's tools and keeps them in step with the hand. Spawning
 * finds the buttons and connects their clicks; after that, each frame compares the held item's
 * code with the known ones, shows the matching button and puts away the tools that have left the
 * hand.
 */
#include "game/player/hands/HeldItemButtons.h"

#include "engine/ui/Button.h"
#include "game/player/Tags.h"
#include "game/player/hands/BatAttack.h"
#include "game/player/hands/FlashlightSystem.h"
#include "game/player/hands/HeldItems.h"
#include "game/player/hands/WalkieTalkie.h"

namespace drennholt {

namespace {

// Returns the tagged object even if it has no button, because that object is what gets shown and
// hidden.
template <class Tool>
SceneObject* Bind(std::string_view tag, Tool* tool, void (Tool::*use)()) {
    SceneObject* object = World().FindTagged(tag);
    if (Button* button = object ? object->GetInChildren<Button>() : nullptr)
        button->clicked.Connect(tool, use);
    return object;
}

void Show(const Ref<SceneObject>& button, bool shown) {
    if (button)
        button->SetActive(shown);
}

} // namespace

void HeldItemButtons::OnSpawned() {
    if (!HasStateAuthority())
        return;
    hand = Object().Get<HeldItems>();
    flashlight = Object().Get<FlashlightSystem>();
    walkie = Object().Get<WalkieTalkie>();

    // The lookup finds only active objects, so it has to come before the first frame hides the
    // buttons that are not in use.
    useBat = Bind(kBatButtonTag, Object().Get<BatAttack>(), &BatAttack::PlayerAttack);
    useFlashlight = Bind(kFlashlightButtonTag, flashlight.Get(), &FlashlightSystem::SetFlashlight);
    useWalkie = Bind(kWalkieButtonTag, walkie.Get(), &WalkieTalkie::UseWalkie);
    musicRadioButton = World().FindTagged(kRadioButtonTag);
}

void HeldItemButtons::OnFrame() {
    if (!HasStateAuthority())
        return;
    const std::string& held = hand->CurrentHoldItem();
    Show(useWalkie, held == kWalkieTalkieCode);
    Show(useBat, held == kBaseballBatCode);
    Show(useFlashlight, held == kFlashlightCode);
    Show(musicRadioButton, held == kMusicRadioCode);

    walkie->SetEquipped(held == kWalkieTalkieCode);
    // A light that its key lit, with something else in the hand, stays on.
    if (heldFlashlight && held != kFlashlightCode && flashlight->IsFlashlightOn())
        flashlight->SetFlashlight();
    // Set after the test above, which needs the previous frame's value to notice the flashlight
    // leaving the hand. `SetFlashlight` is a toggle, so the test also makes sure that the light is
    // on.
    heldFlashlight = held == kFlashlightCode;
}

} // namespace drennholt
