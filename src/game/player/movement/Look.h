#pragma once

#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

namespace drennholt {

/// Where the player looks: the body turns, and the camera pitches and leans. Angles are in degrees.
class Look {
public:
    static constexpr float kLeastSensitivity = 1;
    static constexpr float kMostSensitivity = 12;

    /// Degrees for each unit of the look axes.
    float Sensitivity() const { return sensitivity; }
    void LoadSensitivity();
    void SaveSensitivity(float value);

    /// Follows the look axes.
    void Turn(SceneObject& body, SceneObject& camera);
    /// Leans into a sidestep. It shows at the next `Turn`.
    void Sway();
    /// Takes a second to face a point. With no camera it does nothing.
    Routine Force(Ref<SceneObject> body, Ref<SceneObject> camera, Vec3 point);

    float upperLookLimit = 90;
    float lowerLookLimit = 90;
    bool isInversed = false;
    float leanAmount = 0;
    float leanSpeed = 0;

private:
    void SetPitch(SceneObject& camera, float degrees);

    float sensitivity = 5;
    float pitch = 0;
    float roll = 0;
};

} // namespace drennholt
