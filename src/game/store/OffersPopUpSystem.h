#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/scene/Tween.h"

namespace drennholt {

/// The pop-up that presents the game's PC edition. Its body grows in from nothing, and shrinks away before
/// the pop-up goes.
class OffersPopUpSystem : public Component {
public:
    /// From scale 0 every time, also while it is open.
    void ShowSteamPopUp();
    void CloseSteamPopup();

    /// Inactive while closed.
    Ref<SceneObject> steamOffer;
    /// What is scaled.
    Ref<SceneObject> steamBody;

private:
    Tween pop;
};

} // namespace drennholt
