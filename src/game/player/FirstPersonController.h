#pragma once

#include "engine/animation/Animator.h"
#include "engine/animation/LookAnimator.h"
#include "engine/animation/Ragdoll.h"
#include "engine/input/Input.h"
#include "engine/navigation/LineOfSightSensor.h"
#include "engine/physics/Listeners.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/StatusManager.h"
#include "game/player/movement/Crouch.h"
#include "game/player/movement/Footsteps.h"
#include "game/player/movement/HeadBob.h"
#include "game/player/movement/Locomotion.h"
#include "game/player/movement/Look.h"
#include "game/player/movement/SprintBoost.h"
#include "game/player/movement/Stamina.h"
#include "game/player/spectating/DeathCamera.h"
#include "game/player/spectating/Spectator.h"

namespace drennholt {

/// A player's character, with its origin at its feet. The peer that spawns it is its owner, and holds both
/// its authorities for good; every other peer has a copy that follows. It goes after its `PlayerMatchStatus`
/// and `StatusManager` on the same object.
class FirstPersonController : public NetworkBehaviour, public CharacterListener {
public:
    static constexpr Key kSprintKey = Key::LeftShift;
    static constexpr Key kJumpKey = Key::Space;
    static constexpr Key kCrouchKey = Key::LeftControl;

    /// The character that the collider is, if that is this peer's own.
    static FirstPersonController* LocalOf(const Collider& collider);

    // Controls.
    void LockPlayer() { canWalk = canMoveCamera = false; }
    void UnlockPlayer() { canWalk = canMoveCamera = true; }
    void ActivateController() { characterController->SetEnabled(true); }
    void PlayerDead(bool dead) { inDeath = dead; }
    /// Only ever on the owner.
    bool IsSprinting() const;
    void UpdateSensitivity(float newSensitivity) { look.SaveSensitivity(newSensitivity); }
    /// Turns the player to it, and leaves the controls locked.
    void PlayerForceLook(const SceneObject& lookTo);

    // Teleports. The character stands still, with its controller off, for a moment after each.
    void TeleportSelf(const SceneObject& location) { Teleport(location.Position(), location.Rotation()); }
    /// Both do nothing but on the owner.
    void TeleportPlayer(Vec3 position, Quat rotation);
    void RequestTeleport(Vec3 position, Quat rotation) { RPC_RequestTeleport(position, rotation); }

    // The body.
    void ButtonPressing() { RPC_Button(); }
    void TypingSystem(bool shouldType) { anim->SetBool("Typing", shouldType); }
    void HoldAnimation(bool active) { anim->SetBool("HoldItem", active); }
    /// From 1; 0 is no dance. Walking off ends it.
    void DancePlayer(int danceNumber) { RPC_DancePlayer(danceNumber); }
    void ResetToStandingLocal();

    // The camera, on the owner.
    void ShakeCamera(float duration, float strength, int vibrato, float randomness);
    void CameraToPlace(SceneObject& goTo);
    void RestoreCameraToPlayer();
    void BlinkThisPlayerRPC();

    // Spectating starts and stops by itself, as `playerDead` changes.
    void StartSpectating() { spectator.Start(); }
    void StopSpectating() { spectator.Stop(); }
    void StopSpectatingFromManager() { StopSpectating(); }
    void SpectateNextPlayer() { spectator.Step(1); }
    void SpectatePreviousPlayer() { spectator.Step(-1); }
    bool IsSpectating() const { return spectator.IsOn(); }
    int SpectatorTargetCount() const { return spectator.TargetCount(); }

    // What every peer knows.
    Networked<bool> isCrouching{this, "isCrouching"};
    NetworkedText<GroundType::kLongestName> networkedCurrentGround{
        this, "networkedCurrentGround", &FirstPersonController::OnGroundTypeChanged};
    Networked<int> networkedFootstepClipIndex{this, "networkedFootstepClipIndex"};
    Networked<int> networkedFootstepSequence{this, "networkedFootstepSequence",
                                             &FirstPersonController::OnFootstepChanged};
    Networked<bool> inCutscene{this, "inCutscene"};
    /// Zones and doors write these three, and more than one may be set.
    Networked<bool> playerInLab{this, "playerInLab"};
    Networked<bool> playerInBetween{this, "playerInBetween"};
    Networked<bool> playerInLevel{this, "playerInLevel"};
    Networked<bool> shouldMoveCamera{this, "shouldMoveCamera"};
    Networked<bool> networkedIsGrounded{this, "networkedIsGrounded"};
    Networked<bool> flashlight{this, "flashlight"};

    Rpc<> RPC_Button{this, From::StateAuthority, To::All, &FirstPersonController::OnButton};
    Rpc<int> RPC_DancePlayer{this, From::StateAuthority, To::All, &FirstPersonController::OnDance};
    Rpc<> SetFallingModeRPC{this, From::StateAuthority, To::All, &FirstPersonController::OnFall};
    Rpc<> ResetToStandingRPC{this, From::StateAuthority, To::All,
                             &FirstPersonController::ResetToStandingLocal};
    Rpc<> RPCJumpSound{this, From::StateAuthority, To::All, &FirstPersonController::OnJumpSound};
    Rpc<Vec3, Quat> RPC_RequestTeleport{this, From::InputAuthority, To::StateAuthority,
                                        &FirstPersonController::TeleportPlayer};
    Rpc<> RPC_ToggleCrouch{this, From::InputAuthority, To::StateAuthority,
                           &FirstPersonController::OnToggleCrouch};

    bool canWalk = true;
    bool canMoveCamera = true;
    bool canSprint = true;
    bool canJump = true;
    bool canUseHeadBop = true;
    bool canCameraSway = true;
    /// Stops all movement, even a fall.
    bool inDeath = false;
    /// The sales room's zone writes it, on the owner alone: the sales room is not the lab, but what is put
    /// down there lies in the lab, and whoever stands there when it shuts is brought back.
    bool playerInSalesArea = false;
    bool isTeleporting = false;
    bool isSinglePlayerGame = false;

    Locomotion locomotion;
    Look look;
    HeadBob headBob;
    Crouch crouch;
    Stamina stamina;
    SprintBoost sprintBoost;
    Footsteps footsteps;
    Spectator spectator{*this};
    DeathCamera deathCamera{*this};

    // Set by the template.
    /// The parent of all that is seen. On the owner it glides between the fixed steps.
    Ref<SceneObject> visuals;
    Ref<SceneObject> cameraPlace;
    /// On the owner it rides with the camera.
    Ref<SceneObject> itemHoldPosition;
    Ref<SceneObject> itemDropPosition;
    Ref<SceneObject> playerLight;
    Ref<SceneObject> namePlate;
    Ref<Label> playerNameText;
    /// On the body's object, with the `Rig`. Its bools and numbers follow the owner's on every peer.
    Ref<Animator> anim;
    Ref<LookAnimator> lookAnimator;
    Ref<Ragdoll> ragdollHandler;
    Ref<AudioSource> playerJumpSound;

    // Found on the same object, as it is created.
    Ref<CharacterController> characterController;
    Ref<PlayerMatchStatus> matchStatus;
    Ref<StatusManager> statusManager;

    // Found in the scene as it spawns, on the owner only.
    Ref<Camera> playerCamera;
    Ref<LineOfSightSensor> sensor;

private:
    // FirstPersonControllerSpawn.cpp
    void OnCreate() override;
    void OnSpawned() override;
    void OnDespawned() override;
    void SetUpSinglePlayer();
    void SetUpOwner();
    void TakeCamera();
    void ApplyUpgrades();
    Routine SettleIn();
    Routine TurnSignsToPlayer();

    // FirstPersonControllerMovement.cpp
    void OnStart() override;
    void OnNetworkTick() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnCharacterHit(Collider& other, const ContactPoint& contact) override;
    Gait CurrentGait() const;
    float TargetSpeed() const;
    bool IsStriding() const;
    void TryJump();
    void AdvanceFootsteps();
    void StandOn(const Collider& floor);
    void MoveHead();
    void Animate();
    void OnGroundTypeChanged() { footsteps.SwitchTo(*networkedCurrentGround); }
    void OnFootstepChanged();
    void OnJumpSound();
    void OnToggleCrouch();

    // FirstPersonController.cpp
    void Teleport(Vec3 position, Quat rotation);
    Routine FinishTeleport();
    void OnButton() { anim->SetTrigger("ButtonPress"); }
    void OnDance(int danceNumber) { anim->SetInteger("Dance", danceNumber); }
    void OnFall();
    /// Never to the owner.
    void ShowName(bool shown) const;

    Ref<Image> staminaBarImage;
    /// Of `cameraPlace`, standing still.
    Vec3 restingEyes{};
    Tween cameraShake;
    double nextFootstepNetworkTime = 0;
    bool jumpPressed = false;
};

} // namespace drennholt
