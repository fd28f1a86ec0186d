/*
 * Brings a character up on each peer and takes it off the shared list when it goes. OnCreate
 * gathers the sibling components, and OnSpawned then branches: single player loses its voice
 * triggers and raises its cue, the state authority gets the camera, routines and upgrades, and
 * each copy reports its ground and shows its name. The single-player step has to come before the
 * owner's, which reads isSinglePlayerGame for the analytics and raises the spawned event that must
 * follow spawnedAlone. Two delayed routines finish their work after the spawn itself.
 */
#include "game/player/FaceTargetYAxis.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FollowPlayerEye.h"
#include "game/player/PlayerEvents.h"
#include "game/player/PlayerManager.h"
#include "game/player/SkinManager.h"
#include "game/player/Tags.h"
#include "game/player/spectating/MainCameraScript.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/UpgradeLevels.h"
#include "net/session/NetworkRunner.h"
#include "net/voice/VoiceTrigger.h"

namespace drennholt {

namespace {

constexpr float kSettleInSeconds = 2;
/// By then the others have usually arrived.
constexpr float kTurnSignsSeconds = 14;

constexpr float kSpeedPerLevel = 0.015f;
constexpr float kStaminaPerLevel = 0.03f;
constexpr float kHealthPerLevel = 0.02f;

// Level 4 at 0.015 a level gives 1.06, and level 0 gives 1, which leaves the stat as it was.
float UpgradeFactor(std::string_view upgradeCode, float perLevel) {
    return 1 + perLevel * static_cast<float>(UpgradeLevel(upgradeCode));
}

} // namespace

void FirstPersonController::OnCreate() {
    characterController = Object().Get<CharacterController>();
    matchStatus = Object().Get<PlayerMatchStatus>();
    statusManager = Object().Get<StatusManager>();
    restingEyes = cameraPlace->LocalPosition();
    // A step is heard with the poses that take the body there, and costs no frame of its own.
    networkedFootstepClipIndex.TravelWithPoses();
    networkedFootstepSequence.TravelWithPoses();
}

void FirstPersonController::OnSpawned() {
    PlayerManager::EnsureExists().AddPlayer(this);
    if (Runner()->IsSinglePlayer())
        SetUpSinglePlayer();
    if (HasStateAuthority())
        SetUpOwner();
    // The ground that a copy arrives with is no change, so nothing else would tell its feet.
    OnGroundTypeChanged();
    PlayerNameValidator::ApplyToText(playerNameText.Get(), *matchStatus->playerName,
                                     PlayerMatchStatus::kFallbackName);
}

void FirstPersonController::OnDespawned() {
    // Asks for the instance and not for EnsureExists, so that a character leaving without a
    // manager does not create one.
    if (PlayerManager* manager = PlayerManager::instance())
        manager->RemovePlayer(this);
}

void FirstPersonController::SetUpSinglePlayer() {
    isSinglePlayerGame = true;
    // Inactive children are included, so that a trigger that is switched off goes too and cannot
    // be enabled later.
    for (VoiceTrigger* trigger : Object().GetAllInChildren<VoiceTrigger>(Inactive::Include))
        trigger->Destroy();
    Service<PlayerEvents>().spawnedAlone(*this);
}

void FirstPersonController::SetUpOwner() {
    // Has to come before the spawned event below, which promises its listeners that the character
    // has the camera.
    TakeCamera();
    ShowName(false);
    if (const auto ground = ProbeGround(*characterController))
        StandOn(*ground->collider);
    Service<PlayerEvents>().spawned(*this);

    spectator.SetUp();
    StartRoutine(deathCamera.Watch());
    StartRoutine(SettleIn());
    sensor = FindTagged<LineOfSightSensor>(kSensorPlayerTag);
    staminaBarImage = FindTagged<Image>(kStaminaBarTag);
    playerLight->SetActive(true);
    if (FollowPlayerEye* eye = FollowPlayerEye::instance())
        eye->currentTarget = Object();
    StartRoutine(TurnSignsToPlayer());
    ApplyUpgrades();

    FirebasePlayerAnalytics::TrackPlayerSpawned(
        isSinglePlayerGame ? "single_player" : "multiplayer", EquippedSkin(), UpgradeLevel("speed"),
        UpgradeLevel("stamina"), UpgradeLevel("health"), UpgradeLevel("inventorysize"));
}

void FirstPersonController::TakeCamera() {
    playerCamera = Camera::Main();
    // With no main camera, or no script on it, lookAnimator keeps the target it had.
    if (auto* script = playerCamera ? playerCamera->Object().Get<MainCameraScript>() : nullptr) {
        script->Follow(cameraPlace, itemHoldPosition);
        lookAnimator->target = script->lookAnimatorTarget;
    }
}

// Multiplies the current values in place, so it may run only once for a character: a second call
// at factor 1.06 would raise the speed by about 12 percent.
void FirstPersonController::ApplyUpgrades() {
    const float speedFactor = UpgradeFactor("speed", kSpeedPerLevel);
    locomotion.walkSpeed *= speedFactor;
    locomotion.sprintSpeed *= speedFactor;

    const float staminaFactor = UpgradeFactor("stamina", kStaminaPerLevel);
    stamina.maxStamina *= staminaFactor;
    stamina.currentStamina = stamina.maxStamina;
    statusManager->BoostStamina(staminaFactor);
    statusManager->BoostHealth(UpgradeFactor("health", kHealthPerLevel));
    statusManager->FullRestore();

    sprintBoost.level = UpgradeLevel("sprintboost");
    LogDebug("Boosted speed: {}, run speed: {}, stamina: {}, health: {}", locomotion.walkSpeed,
             locomotion.sprintSpeed, stamina.maxStamina, statusManager->MaxHealth);
}

Routine FirstPersonController::SettleIn() {
    co_await Seconds(kSettleInSeconds);
    Service<PlayerEvents>().settledIn();
}

Routine FirstPersonController::TurnSignsToPlayer() {
    co_await RealSeconds(kTurnSignsSeconds);
    // Looked up after the wait, so that signs created in the meantime are turned as well.
    for (FaceTargetYAxis* sign : World().FindAll<FaceTargetYAxis>())
        sign->targetTransform = Object();
}

} // namespace drennholt
