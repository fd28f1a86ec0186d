#pragma once

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"

namespace drennholt {

/// Lets the player turn the menu's character with a drag. The turn follows the drag, not the frame time.
class CharacterMenuRotation : public Component {
public:
    Ref<SceneObject> characterTransform;
    float rotationSpeed = 5;

private:
    void OnFrame() override {
        const float axis = Controls().Axis("Mouse X");
        // Left alone, the character may be turned by somebody else.
        if (axis == 0 || std::isnan(axis) || !characterTransform)
            return;
        rotationY -= axis * rotationSpeed;
        characterTransform->SetRotation(Euler(0, rotationY, 0));
    }

    float rotationY = 0;
};

} // namespace drennholt
