#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/scene/Tween.h"

namespace drennholt {

/// The panel from which the local player picks a dance.
class DanceManager : public Component {
public:
    /// From the moment that it begins to open until it begins to close.
    bool IsOpen() const { return isOpen; }
    void OpenDancePanel();
    void CloseDancePanel();
    /// From 1; 0 stops.
    void PlayerDance(int dance) const;

    Ref<SceneObject> dancePanel;

private:
    void OnCreate() override;

    Vec3 openScale{1};
    Tween pop;
    bool isOpen = false;
};

} // namespace drennholt
