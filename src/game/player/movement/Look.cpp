/*
 * Keeps pitch and roll as numbers here, while the yaw lives in the body's rotation. `Turn` and
 * `Force` both set the camera through `SetPitch`, which limits the pitch and writes the roll along
 * with it, so after a forced look the player carries on from where it ended.
 */
#include "game/player/movement/Look.h"

#include "engine/input/Input.h"
#include "engine/scene/Device.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

namespace {

constexpr std::string_view kSensitivityPrefKey = "Sensitivity";
constexpr float kDefaultSensitivity = 6;
constexpr float kForcedLookSeconds = 1;

} // namespace

void Look::LoadSensitivity() {
    sensitivity = Prefs().GetFloat(kSensitivityPrefKey, kDefaultSensitivity);
}

void Look::SaveSensitivity(float value) {
    sensitivity = value;
    Prefs().SetFloat(kSensitivityPrefKey, value);
    PlayerPrefsSaveScheduler::RequestSave();
}

void Look::Turn(SceneObject& body, SceneObject& camera) {
    SetPitch(camera, pitch - Controls().Axis("Mouse Y") * sensitivity);
    // Normalised each time, because rounding errors would add up over many small turns.
    if (const float yaw = Controls().Axis("Mouse X") * sensitivity; yaw != 0)
        body.SetRotation(glm::normalize(body.Rotation() * Euler(0, yaw, 0)));
}

void Look::Sway() {
    const float target = Controls().Axis("Horizontal") * (isInversed ? -1 : leanAmount);
    roll = Lerp(roll, target, Clamp01(leanSpeed * Time().Delta()));
}

Routine Look::Force(Ref<SceneObject> body, Ref<SceneObject> camera, Vec3 point) {
    if (!camera)
        co_return;
    // Flattened, so that the body stays upright; the height of the point goes into the pitch
    // alone.
    const Quat facing = LookRotation(Horizontal(point - body->Position()));
    const float startPitch = pitch;
    const float endPitch = EulerAngles(LookRotation(point - camera->Position())).x;
    for (float progress = 0; progress < 1 && camera;) {
        progress = Clamp01(progress + Time().Delta() / kForcedLookSeconds);
        // It starts from the current rotation each frame, so the body closes in sooner than the
        // pitch, which runs evenly from `startPitch`. Both arrive when `progress` is 1.
        body->SetRotation(Lerp(body->Rotation(), facing, progress));
        SetPitch(*camera, Lerp(startPitch, endPitch, progress));
        co_await NextFrame();
    }
}

void Look::SetPitch(SceneObject& camera, float degrees) {
    // The stored pitch itself is limited, so pushing past the end does not have to be undone on
    // the way back.
    pitch = std::clamp(degrees, -lowerLookLimit, upperLookLimit);
    camera.SetLocalRotation(Euler(pitch, 0, roll));
}

} // namespace drennholt
