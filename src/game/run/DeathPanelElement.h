#pragma once

#include "engine/scene/Routine.h"
#include "engine/scene/Singleton.h"

namespace drennholt {

/// The eyelids over the whole screen: shut, they open with a flutter, as someone coming round does.
class Eyelids : public Component {
public:
    /// Opening takes a few seconds; shutting is at once.
    void SetOpen(bool open);
    bool IsOpen() const { return open; }

    // Set by the scene. Each is scaled in height towards its own edge of the screen.
    Ref<SceneObject> upper;
    Ref<SceneObject> lower;

private:
    bool open = false;
};

/// What the HUD shows of dying: the eyelids of a blink, the "terminated" text of a player who falls, and the
/// computer's messages at the end of a round, which the round controller drives.
class DeathPanelElement : public Component, public Singleton<DeathPanelElement> {
public:
    /// The eyes shut and open again.
    void ResetBlink();
    /// The local player has fallen.
    void DeathAnimation();
    /// The computer's two messages, one after the other.
    void StartEndGameDeath();

    /// While the computer's messages run.
    bool inDeathAnimation = false;

    // Set by the scene.
    Ref<SceneObject> terminatedText;
    Ref<SceneObject> computerMessages;
    Ref<SceneObject> message1;
    Ref<SceneObject> message2;
    Ref<SceneObject> timerMessage;
    Ref<SceneObject> blinkFather;
    /// The haze of the first waking, which a later blink does without.
    Ref<SceneObject> awakeObject;
    Ref<SceneObject> upperEyelid;
    Ref<SceneObject> lowerEyelid;
    Ref<Eyelids> animatorEye;

private:
    void OnCreate() override;
    Routine ShowTerminated();
    Routine EndGameMessages();

    RoutineHandle terminated;
};

} // namespace drennholt
