#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/SceneObject.h"

namespace drennholt {

/// Someone being shown round: they walk, look and carry a flashlight, and that is all.
class Visitor : public Component {
public:
    /// Gives the object, which stands on the floor, a body, eyes, ears, a flashlight and on-screen controls.
    static Visitor& Wire(SceneObject& object);

    SceneObject& Head() const { return *head; }
    void SetFlashlight(bool on) { flashlight->SetActive(on); }

private:
    void OnEnable() override;
    void OnTick() override;
    void OnFrame() override;

    Ref<CharacterController> body;
    Ref<SceneObject> head;
    Ref<SceneObject> flashlight;
    Ref<AudioSource> sounds;
    float untilFootstep = 0;
};

} // namespace drennholt
