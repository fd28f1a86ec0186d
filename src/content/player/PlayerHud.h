#pragma once

#include "engine/scene/SceneObject.h"

namespace drennholt {

/// The frame of the HUD, for the rest of it to be added to. Health and stamina have the top left corner,
/// and voice and dances the top right. For touch, the bottom right has jump, crouch and sprint, within 250
/// units of the right edge and 250 of the bottom.
struct PlayerHud {
    /// Fills the screen. It gives way to the spectator's panel.
    SceneObject& main;
    /// In `main`, shown for touch only.
    SceneObject& touchControls;
    /// In `main`: a column in the bottom left corner.
    SceneObject& keyHints;
};

/// It fades in once the local character has spawned.
PlayerHud WirePlayerHud();

} // namespace drennholt
