#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Singleton.h"
#include "game/run/DeathPanelElement.h"
#include "game/run/LevelSettings.h"
#include "game/run/QuotaRules.h"
#include "game/run/RoomLevel.h"
#include "game/run/RunTrackers.h"
#include "net/session/NetworkBehaviour.h"
#include "platform/localisation/LocalisedLabel.h"

#include <array>
#include <optional>

namespace drennholt {

class Dungeon;
class FirstPersonController;
class Label;

/// The round controller of the gameplay scene: one networked scene object whose state authority decides the
/// quota cycle, the run money, who works which lab machine, the portal's and the sales area's flags and the
/// end of each round. Anyone may call the setters: on the authority they broadcast at once, elsewhere they
/// ask the authority, which then broadcasts. Each peer keeps its own lab texts, player, camera and profile in
/// step with what it hears.
///
/// Nothing here may be read before the object is spawned; what may run earlier asks
/// `CanAccessNetworkedState` first.
class RoundManager : public NetworkBehaviour, public Singleton<RoundManager> {
public:
    enum class InteractionErrorType { Sales, Portal, Computer };

    static constexpr int kStartingCurrency = 107;
    static constexpr int kDaysPerQuota = 3;
    /// What the clock does to those outside the lab, and the closing portal to those still in the level.
    static constexpr float kClockDamage = 500;
    static constexpr float kLeftBehindDamage = 100;
    static constexpr std::string_view kLeftBehind = "LeftBehind";
    static constexpr std::string_view kRewardSource = "gameplay";

    // Queries.
    bool CanAccessNetworkedState() const;
    /// False before the spawn.
    bool salesAreaOpen() const { return CanAccessNetworkedState() && networkedSalesAreaOpen; }
    /// The portal is open or busy, or the sales area open: no level may be chosen now.
    bool CheckOpen() const;
    bool IsSinglePlayer() const;
    /// A missed quota has ended the game for good.
    bool IsGameOver() const { return CanAccessNetworkedState() && gameOver; }
    /// Everyone in the room is dead, not merely dying.
    bool ReturnAllPlayerDead() const;

    // The relay. The portal's two flags are set on the authority only.
    void SetPortalOpening(bool opening);
    void SetPortalOpen(bool open);
    /// Ignored before the spawn.
    void SetOpenSalesArea(bool open);
    /// The occupancy of the three machines, by this peer's own player, who frees it again. Leaving the room
    /// frees it too.
    void SetPlayerInButton(bool inUse);
    void SetPlayerInComputer(bool inUse);
    void SetPlayerSalesComputer(bool inUse);
    void SetSelectedRoom(RoomLevel level);
    void UpdateCurrencyText();
    /// Run money never goes below 0. The caller makes sure that the players can afford it.
    void ChargePlayer(int amount);
    /// Pays every player the reward of the cycle now resolving, once.
    void RewardPlayers(bool metReward);
    void TeleportPlayersInbetween();

    // The quota cycle.
    /// Draws the current cycle's quota on the authority, for single player or a team.
    int CalculateQuota() const;
    void InitializeQuotaAndDeadline();
    /// From the local upgrade levels of the peer that asks.
    RunReward GetCurrentRunReward(bool metReward) const;

    // The end of a round.
    /// Asks the authority whether everyone is dead, and if so ends the round.
    void CheckForEndRoundRpc();
    void EndRound();
    /// The run clock has run out.
    void EndRoundTimer();
    void KillPlayersOutsideLab();
    /// Brings everyone back to the lab, alive. A second reset within a second is dropped.
    void PerformRoundReset();
    /// The quota was missed: the smoke, then the rewards panel.
    void KillPlayers();
    /// Back to the menu, after leaving the session.
    void ExitGame();

    // The level behind the portal.
    /// On the authority: draws the seed on which every peer builds the level.
    void RegenerateDungeon();
    /// Hands the new level to the spawn director.
    void FinishGeneratingLevel();
    /// None, with a warning, for a value outside the six.
    const LevelSettings* GetLevelSettings(RoomLevel level) const;

    // What the player's character reports of the round.
    void RecordCompanyContractDamageTaken();
    void RecordCompanyContractSprintBoostUsed();
    /// False, and nothing is noted, before the game has started.
    bool RecordCompanyContractEnemyEncountered(std::string_view enemyId);

    // This peer's lab.
    void UpdateUI();
    void UpdateQuotaText();
    void UpdateDeadlineText();
    void ShowSalesInteractionError() { ShowInteractionError(InteractionErrorType::Sales); }
    void ShowPortalInteractionError() { ShowInteractionError(InteractionErrorType::Portal); }
    void ShowComputerInteractionError() { ShowInteractionError(InteractionErrorType::Computer); }
    void ShowInteractionError(InteractionErrorType type);
    void PauseGame();
    void ResumeGame();

    // The shared state. Only the authority writes it, through the relay and the RPCs below.
    Networked<bool> portalOpening{this, "portalOpening", &RoundManager::OnJoinabilityFlagChanged};
    Networked<bool> portalOpen{this, "portalOpen", &RoundManager::OnJoinabilityFlagChanged};
    Networked<bool> gameplayStarted{this, "gameplayStarted"};
    Networked<bool> playerInComputer{this, "playerInComputer"};
    Networked<int> currentItemsLab{this, "currentItemsLab", &RoundManager::UpdateQuotaText};
    Networked<int> currentQuota{this, "currentQuota", &RoundManager::UpdateQuotaText};
    Networked<int> currentCurrency{this, "currentCurrency", 86, &RoundManager::ShowCurrency};
    Networked<int> currentRun{this, "currentRun", 1};
    Networked<int> daysToQuota{this, "daysToQuota", kDaysPerQuota, &RoundManager::UpdateDeadlineText};
    Networked<RoomLevel> selectedRoomLevel{this, "selectedRoomLevel", RoomLevel::Level0,
                                           &RoundManager::ShowRoomLevel};
    Networked<bool> networkedSalesAreaOpen{this, "networkedSalesAreaOpen",
                                           &RoundManager::OnJoinabilityFlagChanged};
    Networked<bool> playerInSalesComputer{this, "playerInSalesComputer"};
    Networked<bool> playerInButton{this, "playerInButton"};
    Networked<bool> roundEnded{this, "roundEnded"};
    /// Set by a missed quota, and never cleared in a scene.
    Networked<bool> gameOver{this, "gameOver"};
    /// The last cycle that has resolved, and the last that has been paid, so that each pays once.
    Networked<int> resolvedRun{this, "resolvedRun"};
    Networked<int> rewardedRun{this, "rewardedRun"};
    /// Who holds each machine, so that their leaving frees it.
    Networked<int> buttonUser{this, "buttonUser", kNoPlayer};
    Networked<int> computerUser{this, "computerUser", kNoPlayer};
    Networked<int> salesComputerUser{this, "salesComputerUser", kNoPlayer};

    // The quota cycle's RPCs.
    Rpc<> InitializeQuotaAndDeadlineRpc{this, From::StateAuthority, To::All, &RoundManager::OnNewQuotaCycle};
    Rpc<int> SyncQuotaRpc{this, From::StateAuthority, To::All, &RoundManager::OnSyncQuota};
    /// The proceeds of one sale, sent by the sale on the authority.
    Rpc<int> UpdateItemsInLabRpc{this, From::StateAuthority, To::All, &RoundManager::OnSaleProceeds};
    Rpc<int> ChargePlayerRpc{this, From::StateAuthority, To::All, &RoundManager::OnCharge};
    Rpc<int> RequestChargePlayerRPC{this, From::Anyone, To::StateAuthority, &RoundManager::ChargePlayer};
    /// Ends a day: when the portal closes, when the sales area closes, and after a death in the lab.
    Rpc<> DecreaseDayRpc{this, From::StateAuthority, To::All, &RoundManager::OnDayEnded};
    Rpc<> RPCPopUp{this, From::StateAuthority, To::All, &RoundManager::OnLastDay};
    Rpc<bool> NewNextRunRpc{this, From::StateAuthority, To::All, &RoundManager::OnQuotaResolved};
    Rpc<bool> RequestRewardRPC{this, From::Anyone, To::StateAuthority, &RoundManager::RewardPlayers};
    Rpc<int, int> RewardAllRPC{this, From::StateAuthority, To::All, &RoundManager::OnReward};

    // The relay's RPCs. Each occupancy change carries the player it is for.
    Rpc<bool> RequestSetPortalOpeningRPC{this, From::Anyone, To::StateAuthority,
                                         &RoundManager::SetPortalOpening};
    Rpc<bool> SetPortalOpeningRPC{this, From::StateAuthority, To::All, &RoundManager::OnPortalOpening};
    Rpc<bool> RequestSetOpenRPC{this, From::Anyone, To::StateAuthority, &RoundManager::SetPortalOpen};
    Rpc<bool> SetPortalOpenRPC{this, From::StateAuthority, To::All, &RoundManager::OnPortalOpen};
    Rpc<bool> RequestOpenSalesRPC{this, From::Anyone, To::StateAuthority, &RoundManager::SetOpenSalesArea};
    Rpc<bool> SetOpenSalesAreaRPC{this, From::StateAuthority, To::All, &RoundManager::OnSalesAreaOpen};
    Rpc<bool, PlayerId> RequestSetPlayerSalesComputerRPC{this, From::Anyone, To::StateAuthority,
                                                         &RoundManager::OnRequestSalesComputer};
    Rpc<bool, PlayerId> SetPlayerSalesComputerRPC{this, From::StateAuthority, To::All,
                                                  &RoundManager::OnSalesComputer};
    Rpc<bool, PlayerId> RPCRequestSetPlayerInButton{this, From::Anyone, To::StateAuthority,
                                                    &RoundManager::OnRequestButton};
    Rpc<bool, PlayerId> SetPlayerInButtonRpc{this, From::StateAuthority, To::All, &RoundManager::OnButton};
    Rpc<bool, PlayerId> RPCRequestSetPlayerInComputer{this, From::Anyone, To::StateAuthority,
                                                      &RoundManager::OnRequestComputer};
    Rpc<bool, PlayerId> SetPlayerInComputerRpc{this, From::StateAuthority, To::All,
                                               &RoundManager::OnComputer};
    Rpc<RoomLevel> RequestSetSelectRoomRPC{this, From::Anyone, To::StateAuthority,
                                           &RoundManager::SetSelectedRoom};
    Rpc<RoomLevel> SetSelectedRoomRpc{this, From::StateAuthority, To::All, &RoundManager::OnRoomSelected};
    Rpc<> RequestUpdateCurrencyUIRPC{this, From::Anyone, To::StateAuthority,
                                     &RoundManager::UpdateCurrencyText};
    Rpc<> UpdateCurrencyTextRPC{this, From::StateAuthority, To::All, &RoundManager::ShowCurrency};

    // The end of a round's RPCs.
    Rpc<> RPC_CheckForEndRound{this, From::Anyone, To::StateAuthority, &RoundManager::CheckAndEndRound};
    Rpc<> EndRoundRpc{this, From::StateAuthority, To::All, &RoundManager::OnEndRound};
    Rpc<> RPC_RequestRoundTimer{this, From::Anyone, To::StateAuthority, &RoundManager::EndRoundTimer};
    Rpc<> EndRoundTimerRpc{this, From::StateAuthority, To::All, &RoundManager::OnEndRoundTimer};
    Rpc<> RPC_RequestTeleportPlayersInbetween{this, From::Anyone, To::StateAuthority,
                                              &RoundManager::TeleportPlayersInbetween};
    Rpc<> RPC_TeleportPlayersInBetween{this, From::StateAuthority, To::All, &RoundManager::OnPortalClosing};
    Rpc<> RPC_KillPlayersOutsideLab{this, From::StateAuthority, To::All,
                                    &RoundManager::OnKillPlayersOutsideLab};
    Rpc<> RPC_MovePlayerCameraToDeathLocation{this, From::StateAuthority, To::All,
                                              &RoundManager::MoveCameraToDeathView};
    Rpc<> RPC_MovePlayerCameraToDeathLocationTimer{this, From::StateAuthority, To::All,
                                                   &RoundManager::MoveFlaggedCameraToDeathView};
    Rpc<> RPC_StartEndGameDeath{this, From::StateAuthority, To::All, &RoundManager::OnDeathMessages};
    Rpc<> RPC_StartEndGameDeathTimer{this, From::StateAuthority, To::All, &RoundManager::OnTimerMessages};
    Rpc<> RPC_StartBlink{this, From::Anyone, To::All, &RoundManager::OnBlink};
    Rpc<> RPC_RequestPerformReset{this, From::Anyone, To::StateAuthority, &RoundManager::PerformRoundReset};
    Rpc<> ResetRoundRPC{this, From::StateAuthority, To::All, &RoundManager::OnRoundReset};

    // The level's RPC.
    Rpc<int> RegenerateDungeonRpc{this, From::StateAuthority, To::All, &RoundManager::OnRegenerateDungeon};

    // Set by the scene.
    Ref<Dungeon> runtimeDungeon;
    /// One for each `RoomLevel`, in its order.
    std::array<std::shared_ptr<const LevelSettings>, 6> levelSettings;
    /// Terms with their parameters; see `UpdateQuotaText` and `UpdateDeadlineText`.
    Ref<LocalisedLabel> quotaText;
    Ref<LocalisedLabel> deadlineText;
    /// The run money, in figures.
    Ref<Label> currencyUI;
    Ref<SceneObject> pausePanel;
    Ref<SceneObject> panelError;
    Ref<SceneObject> errorSales;
    Ref<SceneObject> errorPortal;
    Ref<SceneObject> errorComputer;
    Ref<AudioSource> interactionErrorAudioSource;
    AudioClipPtr interactionErrorBeep;
    /// Real seconds, which a pause does not stop.
    float interactionErrorDuration = 3;
    /// Loops while somebody sits at the lab computer.
    Ref<AudioSource> typingSound;
    Ref<SceneObject> buttonTransform;
    Ref<SceneObject> useComputerTransform;
    Ref<SceneObject> playerSpawnArea;
    /// In the lab, just in front of the portal.
    Ref<SceneObject> goToPortalSafe;
    Ref<SceneObject> cameraDeathLocation;
    /// Shut across the portal while the clock's end of a round strikes.
    Ref<SceneObject> portalNewCollider;
    /// The HUD's death messages, and whether they are showing.
    Ref<DeathPanelElement> deathPanel;
    /// The smoke of a missed quota.
    Ref<Animator> smokerDeathAnimator;
    Ref<AudioSource> smokeSound;
    bool debugMode = false;

    /// This peer is building a level.
    bool isDungeonGenerating = false;

private:
    // RoundManager.cpp: the state, the relay and the start of a game.
    void OnCreate() override;
    void OnStart() override;
    void OnSpawned() override;
    void OnDespawned() override;
    void OnPlayerJoined(PlayerId player) override;
    void OnPlayerLeft(PlayerId player) override;
    void OnStateAuthorityChanged() override;
    void OnFrame() override;

    void ConnectToPlayer();
    void StartStartupRoutines();
    void StartGame();
    Routine DelayCamera();
    Routine FirstAdsDelay();
    void RequestInterstitialIfSinglePlayer(std::string source);
    Routine ShowInterstitialIfSinglePlayerWhenReady(std::string source, double timeout);

    bool CanControlRoomJoinability() const;
    bool ShouldRoomBeOpenForMidGameJoin() const;
    void ApplyRoomJoinabilityFromGameplayState();
    void OnJoinabilityFlagChanged() { ApplyRoomJoinabilityFromGameplayState(); }

    void OnPortalOpening(bool opening);
    void OnPortalOpen(bool open);
    void OnSalesAreaOpen(bool open);
    void OnRequestButton(bool inUse, PlayerId user);
    void OnRequestComputer(bool inUse, PlayerId user);
    void OnRequestSalesComputer(bool inUse, PlayerId user);
    void OnButton(bool inUse, PlayerId user);
    void OnComputer(bool inUse, PlayerId user);
    void OnSalesComputer(bool inUse, PlayerId user);
    void OnRoomSelected(RoomLevel level);
    void ShowCurrency();
    void ShowRoomLevel();
    void RefreshSalePercentage();
    void TrackPortalState(std::string_view action);
    void PlayInteractionErrorBeep() const;
    Routine HideInteractionErrorRoutine();
    void HideInteractionError();

    // RoundManagerQuota.cpp: quota, days and rewards.
    std::string_view LevelId() const { return GetCompanyContractLevelId(selectedRoomLevel); }
    void OnNewQuotaCycle();
    void OnSyncQuota(int quota);
    void OnSaleProceeds(int itemValue);
    void OnCharge(int amount);
    void OnDayEnded();
    void OnLastDay();
    void OnQuotaResolved(bool quotaMet);
    void OnReward(int silver, int gold);

    // RoundManagerDungeon.cpp: the level behind the portal.
    void OnRegenerateDungeon(int seed);
    Routine RegenerateSequence(int seed);

    // RoundManagerEnd.cpp: the end of a round, its reset and the end of the game.
    void CheckAndEndRound();
    void OnEndRound();
    void OnEndRoundTimer();
    Routine EndRoundRoutine();
    Routine EndRoundRoutineNoPortal();
    Routine EndRoundRoutineTimer();
    void OnKillPlayersOutsideLab();
    void OnPortalClosing();
    void MoveCameraToDeathView();
    void MoveFlaggedCameraToDeathView();
    void OnDeathMessages();
    void OnTimerMessages();
    Routine ShowDeathMessages(bool timer);
    void OnBlink();
    Routine ReleaseResetGuard();
    void OnRoundReset();
    void ResetLocalPlayer(FirstPersonController& player);
    void ResetOwnedLocalPlayerNetworkedVariables(FirstPersonController& player);
    void RecordCompanyContractRunStarted();
    void RecordCompanyContractRunCompleted();
    Routine DeathRoutineEnd();
    Routine LeaveRoomAndExit();
    bool IsClockRunning() const;
    /// This peer's own character; none, with a word in the log, before it has spawned.
    FirstPersonController* LocalPlayer() const;

    bool hasSpawned = false;
    bool startupRoutinesStarted = false;
    double nextRoomJoinabilityRefreshTime = 0;
    std::optional<bool> lastAppliedRoomOpenState;
    RoutineHandle interactionErrorRoutine;
    RoutineHandle deathMessages;
    RoutineHandle regeneration;
    bool roundResetInProgress = false;
    RunTrackers trackers;
    double lastCompanyContractRunCompletionTime = -999;
};

} // namespace drennholt
