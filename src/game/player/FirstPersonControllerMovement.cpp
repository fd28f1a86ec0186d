/*
 * Moves the character and presents that movement. The network tick steers, jumps, moves and counts
 * footsteps, while the frame update reads the keys, turns the head, animates and spends stamina.
 * The late update then places the body and the eyes from the results. A jump press is handed from
 * frame to tick through a flag, and ground and footsteps reach the other peers through networked
 * values whose change callbacks play them.
 */
#include "engine/scene/Device.h"
#include "engine/ui/Slider.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerEvents.h"

namespace drennholt {

namespace {

// Metres a second.
constexpr float kIdleSpeed = 0.1f;
constexpr float kStridingSpeed = 0.5f;

constexpr float kMinFootstepNetworkInterval = 0.12f;
/// Anything steeper is a wall, and brushing against one says nothing about the floor.
constexpr float kSteepestFloor = 60;

} // namespace

bool FirstPersonController::IsSprinting() const {
    // Sprinting needs forward input, so moving backwards or purely sideways does not count, and it
    // ends as soon as stamina reaches zero.
    return HasStateAuthority() && canSprint && Controls().IsDown(kSprintKey) && stamina.currentStamina > 0 &&
           Controls().Axis("Vertical") > 0;
}

void FirstPersonController::OnStart() {
    look.LoadSensitivity();
    if (const Ref<Slider> slider = Service<PlayerEvents>().sensitivitySlider; slider && HasStateAuthority()) {
        slider->SetRange(Look::kLeastSensitivity, Look::kMostSensitivity);
        // Set silently and before connecting, so that loading the sensitivity does not save it
        // again.
        slider->SetValueSilently(look.Sensitivity());
        slider->valueChanged.Connect(this, &FirstPersonController::UpdateSensitivity);
    }
}

void FirstPersonController::OnNetworkTick() {
    // Ground contact and footsteps are still updated during a teleport, but not in death.
    if (!inDeath) {
        networkedIsGrounded = characterController->IsGrounded();
        AdvanceFootsteps();
    }
    if (inDeath || isTeleporting) {
        locomotion.Halt();
        return;
    }

    // A locked player is frozen but still goes on to the move below, unlike the dead or
    // teleporting one, who has already returned.
    if (canWalk)
        locomotion.Steer(*characterController, TargetSpeed());
    else
        locomotion.Freeze();
    TryJump();
    locomotion.Move(*characterController);
}

void FirstPersonController::OnFrame() {
    if (!HasStateAuthority())
        return;
    if (sprintBoost.IsAvailable() && IsSprinting())
        StartRoutine(sprintBoost.Use());
    // Several frames may pass between two ticks, so a press is held until a tick takes it. A plain
    // assignment would lose it on the next frame.
    jumpPressed |= Controls().WasPressed(kJumpKey);
    if (canWalk && Controls().WasPressed(kCrouchKey))
        RPC_ToggleCrouch();
    if (!inDeath && !isTeleporting)
        MoveHead();
    Animate();

    stamina.Advance(IsSprinting(), Time().Delta());
    if (staminaBarImage)
        staminaBarImage->fillAmount = stamina.Fraction();
}

void FirstPersonController::OnLateFrame() {
    if (!HasStateAuthority())
        return;
    visuals->SetPosition(Object().Position() + characterController->SmoothingOffset());
    // A bob of 0.05 and a crouch drop of 0.5 put the eyes 0.45 below rest. The position is built
    // from the resting one each time, so offsets do not pile up. The death and spectator cameras
    // come after it.
    cameraPlace->SetLocalPosition(restingEyes + kUp * (headBob.Height() - crouch.Drop(*characterController)));
    deathCamera.Turn();
    spectator.MoveCamera();
}

void FirstPersonController::OnCharacterHit(Collider& other, const ContactPoint& contact) {
    // A flat floor's normal is at 0 degrees from up and a vertical wall's at 90, so slopes of up
    // to 60 count as ground.
    if (Angle(contact.normal, kUp) <= kSteepestFloor)
        StandOn(other);
}

Gait FirstPersonController::CurrentGait() const {
    // Crouching wins over the sprint key.
    if (isCrouching)
        return Gait::Crouch;
    return IsSprinting() ? Gait::Sprint : Gait::Walk;
}

float FirstPersonController::TargetSpeed() const {
    const Gait gait = CurrentGait();
    // The boost multiplies only the sprint: a sprint speed of 6 with a factor of 1.5 gives 9,
    // while walking and crouching ignore it.
    return locomotion.SpeedOf(gait, footsteps.Ground()) * (gait == Gait::Sprint ? sprintBoost.Factor() : 1);
}

bool FirstPersonController::IsStriding() const {
    return characterController->IsGrounded() && Length(characterController->Velocity()) > kStridingSpeed &&
           locomotion.GroundSpeed() > kIdleSpeed;
}

void FirstPersonController::TryJump() {
    const bool onFoot = characterController->IsEnabled() && characterController->IsGrounded();
    // The press is cleared before the ground is considered, so one made in the air is used up and
    // does not cause a jump on landing.
    if (canJump && std::exchange(jumpPressed, false) && onFoot) {
        locomotion.Jump();
        RPCJumpSound();
    }
}

void FirstPersonController::AdvanceFootsteps() {
    if (characterController->Velocity() == Vec3(0) || locomotion.GroundSpeed() == 0)
        return;
    // Speed times time is the distance of this tick, 0.06 metres at 3 metres a second and 0.02
    // seconds. It is added before the striding test, so the count goes on even when no step may
    // sound.
    if (!footsteps.Cover(TargetSpeed() * Time().Delta()) || !IsStriding())
        return;
    const std::optional<int> clip = footsteps.PlayNext();
    // The owner has already played the step. Only the message to others is limited, to one every
    // 0.12 seconds or about eight a second.
    if (clip && !isSinglePlayerGame && Time().Now() >= nextFootstepNetworkTime) {
        networkedFootstepClipIndex = *clip;
        // The sequence carries the callback, because the same clip twice running would leave the
        // index unchanged. The index is written first so that the callback finds the new clip.
        ++networkedFootstepSequence;
        nextFootstepNetworkTime = Time().Now() + kMinFootstepNetworkInterval;
    }
}

void FirstPersonController::StandOn(const Collider& floor) {
    const GroundType* ground = footsteps.Find(floor.GetMaterial());
    // An unknown material keeps the last ground, and the networked name is written only when it
    // changes, though contacts may repeat constantly.
    if (ground && *networkedCurrentGround != ground->name) {
        networkedCurrentGround = ground->name;
        // Called directly so that the new ground applies here at once.
        OnGroundTypeChanged();
    }
}

// By the frame and not by the tick, so that the picture follows the hand at any frame rate.
void FirstPersonController::MoveHead() {
    if (!playerCamera)
        return;
    if (canMoveCamera)
        look.Turn(Object(), playerCamera->Object());
    if (canUseHeadBop && IsStriding())
        headBob.Advance(CurrentGait(), footsteps.Ground(), Time().Delta());
    if (canCameraSway)
        look.Sway();
}

void FirstPersonController::Animate() {
    const float speed = locomotion.GroundSpeed();
    anim->SetBool("Idle", speed <= kIdleSpeed);
    anim->SetBool("Crouch", isCrouching);
    anim->SetReal("Movement", speed);
    anim->SetBool("Run", IsSprinting());
    // Follows ground contact and not the key, so walking off a ledge shows the jump too.
    anim->SetBool("Jump", !networkedIsGrounded);
    // Testing for a running dance keeps this from sending an RPC on every frame of walking.
    if (speed > kStridingSpeed && anim->GetInteger("Dance") != 0)
        DancePlayer(0);
}

void FirstPersonController::OnFootstepChanged() {
    // The owner heard the step when it was counted, and would otherwise hear it twice.
    if (!HasStateAuthority())
        footsteps.Play(networkedFootstepClipIndex);
}

void FirstPersonController::OnJumpSound() {
    if (playerJumpSound && !playerJumpSound->IsPlaying())
        playerJumpSound->Play();
}

void FirstPersonController::OnToggleCrouch() {
    // The routine gets the address of the networked flag and changes it itself, so the flag is not
    // flipped here.
    if (crouch.CanToggle(*characterController, isCrouching))
        StartRoutine(crouch.Toggle(characterController, &isCrouching));
}

} // namespace drennholt
