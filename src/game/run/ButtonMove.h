#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Ease.h"

namespace drennholt {

/// A push button or lever that goes down and comes back up, on this peer only.
class ButtonMove : public Component {
public:
    ButtonMove();

    /// Presses it unless a press is still under way.
    void Interaction();
    /// Presses it, even during a press.
    void MoveDownAndUp();

    /// The part that moves, by `moveValue` in its parent's axes and back, `duration` seconds each way.
    Ref<SceneObject> toMoveObject;
    Vec3 moveValue{};
    float duration = 1;
    Ease easeType = Ease::Linear;
    /// Plays at each press.
    Ref<AudioSource> audioSource;
    bool duringInteraction = false;
};

} // namespace drennholt
