/*
 * Moves a first-person walker through a place with no rules of play attached. Wire adds the
 * component and fills its references, which the tick and frame methods use unchecked by design of
 * that order, so a Visitor should be made through it. Each tick moves the body and counts off
 * footsteps; each frame turns the view, yaw on the object and pitch on the head, and handles the
 * flashlight and pointer keys.
 */
#include "content/places/Visitor.h"

#include "content/ui/Hud.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LightBeam.h"
#include "engine/scene/Device.h"

namespace drennholt {

namespace {

constexpr Vec3 kEyes{0, 1.65f, 0};
constexpr float kWalkSpeed = 3;
constexpr float kFallSpeed = 4;
// Distance between footstep sounds: at a walk of 3 units a second, two steps a second.
constexpr float kStride = 1.5f;
constexpr float kSensitivity = 6;
constexpr float kSteepestLook = 85;
constexpr Key kFlashlightKey = Key::F;

void WireFlashlight(SceneObject& object) {
    Light& light = object.Add<Light>(Light::Type::Spot);
    light.color = Color::Hex(0xfff1d6);
    light.intensity = 1.6f;
    light.range = 18;
    // Takes the spot's own angle, so the visible beam and the lit circle agree.
    object.Add<LightBeam>().angle = light.spotAngle;
    object.SetActive(false);
}

void WireControls() {
    using namespace theme;
    SceneObject& screen = AddScreen("Controls", kTouchLayer);
    AddTouchButton(AddTouchControls(screen), "Flashlight", kFlashlightKey, Icon("flashlight"),
                   anchor::kBottomRight, {-110, 110});
    AddKeyHint(screen, kFlashlightKey, "Lab/Flashlight",
               Placement::At(anchor::kBottomLeft, Vec2(kMargin), {300, 36}));
}

} // namespace

Visitor& Visitor::Wire(SceneObject& object) {
    Visitor& visitor = object.Add<Visitor>();
    visitor.body = object.Add<CharacterController>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
    visitor.sounds = object.Add<AudioSource>(SoundSettings{.volume = 0.5f});
    visitor.head = object.AddChild("Head", kEyes);
    visitor.head->Add<Camera>();
    visitor.head->Add<AudioListener>();
    visitor.flashlight = visitor.head->AddChild("Flashlight", {0.22f, -0.25f, 0.2f});
    WireFlashlight(*visitor.flashlight);
    WireControls();
    return visitor;
}

void Visitor::OnEnable() {
    Controls().WantPointerCaptured(this, true);
}

void Visitor::OnTick() {
    const Vec3 wish =
        Object().Rotation() * Vec3(Controls().Axis("Horizontal"), 0, Controls().Axis("Vertical"));
    // MoveTowards from zero caps the wish at length 1. Both axes at full give 1.41, cut to 1, so a
    // diagonal is no faster, while a half-tilted stick keeps its 0.5. The steady downward push
    // keeps the body on the floor.
    body->Move((MoveTowards({}, wish, 1) * kWalkSpeed - kUp * kFallSpeed) * Time().Delta());

    // Counts what the body really covered, so walking against a wall makes no steps. Height is
    // left out.
    untilFootstep -= Length(Horizontal(body->Velocity())) * Time().Delta();
    if (untilFootstep < 0) {
        untilFootstep = kStride;
        sounds->PlayOneShot(Rng().Pick(AudioClip::LoadTakes("footstep_tile")));
    }
}

void Visitor::OnFrame() {
    const float pitch = EulerAngles(head->LocalRotation()).x - Controls().Axis("Mouse Y") * kSensitivity;
    Object().SetRotation(Object().Rotation() * Euler(0, Controls().Axis("Mouse X") * kSensitivity, 0));
    head->SetLocalRotation(Euler(std::clamp(pitch, -kSteepestLook, kSteepestLook), 0, 0));
    // The body moves in ticks but the view is drawn in frames, so the head is placed anew with the
    // controller's smoothing offset.
    head->SetPosition(Object().Position() + kEyes + body->SmoothingOffset());

    if (Controls().WasPressed(kFlashlightKey)) {
        SetFlashlight(!flashlight->IsActiveSelf());
        sounds->PlayOneShot(AudioClip::Load("flashlight_click"));
    }
    // The way to get the pointer back, since there is no panel to do it.
    if (Controls().WasPressed(Key::Escape))
        Controls().WantPointerCaptured(this, !Controls().IsPointerCaptured());
}

} // namespace drennholt
