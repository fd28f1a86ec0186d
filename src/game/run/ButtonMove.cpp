/*
 * Plays a press as two chained tweens, one by the offset and one back. `duringInteraction` is
 * raised between them and lowered after the second.
 */
#include "game/run/ButtonMove.h"

#include "engine/scene/Tween.h"

namespace drennholt {

ButtonMove::ButtonMove() {
    Receive("Interaction", &ButtonMove::Interaction);
}

void ButtonMove::Interaction() {
    if (!duringInteraction)
        MoveDownAndUp();
}

void ButtonMove::MoveDownAndUp() {
    if (audioSource)
        audioSource->Play();
    // Without a moving part a press is just its sound, and the flag stays down.
    if (!toMoveObject)
        return;
    duringInteraction = true;
    const Vec3 pressed = toMoveObject->LocalPosition() + moveValue;
    TweenTo(LocalPositionOf(toMoveObject), pressed, duration)
        .Eased(easeType)
        .OnComplete([this, self = Ref<ButtonMove>(*this), pressed] {
            if (!self || !toMoveObject)
                return;
            TweenTo(LocalPositionOf(toMoveObject), pressed - moveValue, duration)
                .Eased(easeType)
                .OnComplete([this, self] {
                    if (self)
                        duringInteraction = false;
                });
        });
}

} // namespace drennholt
