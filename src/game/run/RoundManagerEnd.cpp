/*
 * Ends a round, resets it, and ends the game or leaves it. A round ends in one of two ways, by
 * everyone being dead or by the clock running out, and each starts a routine that plays the ending
 * and then blinks. The routines share roundEnded, raised before their first wait and lowered after
 * the last, so that a second ending cannot overlap the first. The reset goes through the state
 * authority, after which a peer records the run for its own profile and restores its own player.
 */
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/items/Inventory.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "game/player/voice/MultiplayerAudioController.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/run/RoundEvents.h"
#include "game/run/RoundManager.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

namespace {

// With the portal open the blink must come after the death messages: two steps of 5 seconds end at
// 10, inside these 14. With the portal closed no messages are shown, so 3 seconds are enough.
constexpr double kEndRoundWithPortalSeconds = 14;
constexpr double kEndRoundWithoutPortalSeconds = 3;
constexpr double kClockColliderSeconds = 4;
constexpr double kMessageSeconds = 5;
constexpr double kResetGuardSeconds = 1;
constexpr double kRunCompletionGapSeconds = 1;
constexpr double kSmokeDelaySeconds = 4.5;

void SkippedRoutine(bool debugMode) {
    if (debugMode)
        LogWarning("EndRoundRoutine did not run because conditions were not met.");
}

// With no runner this is false, so a game without a session is recorded as not multiplayer.
bool IsMultiplayer() {
    const NetworkRunner* runner = NetworkRunner::instance();
    return runner && !runner->IsSinglePlayer();
}

} // namespace

// True only if each listed player has a valid status that says dead. A player whose object or
// status is absent counts as alive: with one dead and one not yet spawned the answer is false, and
// the round goes on.
bool RoundManager::ReturnAllPlayerDead() const {
    const NetworkRunner* runner = NetworkRunner::instance();
    if (!runner)
        return false;
    const std::vector<PlayerId> players = runner->Players();
    // all_of is true for an empty range, so without this check a session with no players would
    // count as all dead.
    if (players.empty())
        return false;
    return std::ranges::all_of(players, [runner](PlayerId player) {
        const Ref<NetworkObject> object = runner->PlayerObject(player);
        const PlayerMatchStatus* status = object ? object->Object().Get<PlayerMatchStatus>() : nullptr;
        return status && status->NetObject() && status->NetObject()->IsValid() && status->playerDead;
    });
}

FirstPersonController* RoundManager::LocalPlayer() const {
    FirstPersonController* player = LocalCharacter();
    if (!player && debugMode)
        LogError("Local FirstPersonController not found.");
    return player;
}

// The question is asked through an event whose listener writes the answer into the variable. If
// nobody listens, it stays false.
bool RoundManager::IsClockRunning() const {
    bool running = false;
    Service<RoundEvents>().clockRunningWanted(running);
    return running;
}

// Everyone dead.

void RoundManager::CheckForEndRoundRpc() {
    if (HasStateAuthority()) {
        CheckAndEndRound();
        return;
    }
    if (debugMode)
        LogInfo("Sending request to check for end round to the state authority.");
    RPC_CheckForEndRound();
}

// The authority judges the deaths itself, whoever asked. Several peers may ask about the same
// deaths, and roundEnded drops the requests that come once an ending is under way. Access to the
// networked state is tested first because the other tests read it.
void RoundManager::CheckAndEndRound() {
    if (debugMode)
        LogInfo("RPC received to check for end round.");
    if (!CanAccessNetworkedState() || !ReturnAllPlayerDead() || roundEnded)
        return;
    if (debugMode)
        LogInfo("All players are dead, ending the round.");
    EndRound();
}

void RoundManager::EndRound() {
    if (!HasStateAuthority() || roundEnded)
        return;
    if (debugMode)
        LogInfo("Ending round as state authority.");
    EndRoundRpc();
}

// The clock is reset even when no routine follows. KillPlayers also raises portalOpening on the
// authority, so while that holds, the deaths of a lost game do not start a round end here.
void RoundManager::OnEndRound() {
    if (roundEnded)
        return;
    Service<RoundEvents>().clockResetWanted();
    if (portalOpening)
        return;
    if (debugMode)
        LogInfo("End round RPC called, starting EndRoundRoutine.");
    StartRoutine(portalOpen ? EndRoundRoutine() : EndRoundRoutineNoPortal());
}

// The conditions are tested again because the state may have moved on since the call was sent.
// This routine does not reset the round or end the day itself. It only forces the portal closed,
// unlike EndRoundRoutineNoPortal, which does both.
Routine RoundManager::EndRoundRoutine() {
    if (!ReturnAllPlayerDead() || roundEnded) {
        SkippedRoutine(debugMode);
        co_return;
    }
    // Raised before the wait, so another start during the 14 seconds finds it set and is skipped.
    roundEnded = true;
    if (HasStateAuthority()) {
        RPC_StartEndGameDeath();
        RPC_MovePlayerCameraToDeathLocation();
        Service<RoundEvents>().portalCloseForced();
    }
    co_await Seconds(kEndRoundWithPortalSeconds);
    roundEnded = false;
    RPC_StartBlink();
}

// The clock leads here too when the portal is closed, and everyone must still be dead: with one
// player alive the routine skips and nothing ends.
Routine RoundManager::EndRoundRoutineNoPortal() {
    if (!ReturnAllPlayerDead() || roundEnded || portalOpen) {
        SkippedRoutine(debugMode);
        co_return;
    }
    roundEnded = true;
    if (HasStateAuthority())
        RPC_StartEndGameDeath();
    co_await Seconds(kEndRoundWithoutPortalSeconds);
    roundEnded = false;
    RPC_StartBlink();
    // Whoever holds the controller now finishes the round, even if it changed hands meanwhile.
    if (HasStateAuthority()) {
        // The reset comes before the day is ended because it reports the current run and days
        // left. Ending the day lowers that count and may resolve the quota, which moves on to the
        // next run.
        PerformRoundReset();
        DecreaseDayRpc();
    }
}

// The clock.

void RoundManager::EndRoundTimer() {
    if (!HasStateAuthority()) {
        RPC_RequestRoundTimer();
        return;
    }
    if (!roundEnded)
        EndRoundTimerRpc();
}

// The portal decides the ending. If it is open, players may still be outside, and the timer
// routine kills them itself.
void RoundManager::OnEndRoundTimer() {
    if (roundEnded)
        return;
    Service<RoundEvents>().clockResetWanted();
    if (debugMode)
        LogInfo("End round RPC called, starting EndRoundRoutine.");
    StartRoutine(portalOpen ? EndRoundRoutineTimer() : EndRoundRoutineNoPortal());
}

// Does not ask whether everyone is dead, since the kill is part of the routine. The collider
// stands for 4 seconds, the ending then takes 14, and so the blink comes 18 seconds after the
// start.
Routine RoundManager::EndRoundRoutineTimer() {
    if (roundEnded) {
        SkippedRoutine(debugMode);
        co_return;
    }
    roundEnded = true;
    if (portalNewCollider)
        portalNewCollider->SetActive(true);
    KillPlayersOutsideLab();
    co_await Seconds(kClockColliderSeconds);
    // Tested again, because the collider may have gone during the wait.
    if (portalNewCollider)
        portalNewCollider->SetActive(false);
    if (HasStateAuthority()) {
        RPC_StartEndGameDeathTimer();
        RPC_MovePlayerCameraToDeathLocationTimer();
        Service<RoundEvents>().portalCloseForced();
    }
    co_await Seconds(kEndRoundWithPortalSeconds);
    roundEnded = false;
    RPC_StartBlink();
}

void RoundManager::KillPlayersOutsideLab() {
    // The routine calls this on whichever peer runs it. Letting only the authority pass means the
    // kill order is sent once.
    if (!HasStateAuthority())
        return;
    if (debugMode)
        LogInfo("Killing All Players Outside Lab");
    RPC_KillPlayersOutsideLab();
}

// Each peer judges only its own player, and whoever is in the lab is spared.
void RoundManager::OnKillPlayersOutsideLab() {
    FirstPersonController* player = LocalPlayer();
    if (!player || player->playerInLab)
        return;
    if (player->statusManager)
        player->statusManager->ApplyDamage(kClockDamage);
    else if (debugMode)
        LogError("StatusManager component not found on player: {}", player->Object().name);
    if (player->matchStatus)
        player->matchStatus->SetDetail(kLeftBehind);
    else if (debugMode)
        LogError("PlayerMatchStatus component not found on player: {}", player->Object().name);
    // The camera flag marks this player for MoveFlaggedCameraToDeathView, so those who were
    // already in the lab keep their view. Marking the player as in the lab also makes a repeated
    // order return at the top, without a second dose of damage.
    player->shouldMoveCamera = true;
    player->playerInLevel = false;
    player->playerInBetween = false;
    player->playerInLab = true;
    Service<RoundEvents>().clockStopped(false);
}

// The closing portal.

void RoundManager::OnPortalClosing() {
    FirstPersonController* player = LocalPlayer();
    if (!player)
        return;
    // Somebody between the two places is moved to the safe spot, while somebody still in the level
    // is hurt and marked as left behind.
    if (player->playerInBetween && goToPortalSafe) {
        if (debugMode)
            LogInfo("Player {} requested teleport to safe location.", player->Object().name);
        player->RequestTeleport(goToPortalSafe->Position(), goToPortalSafe->Rotation());
    }
    if (player->playerInLevel && player->statusManager && player->matchStatus) {
        player->statusManager->ApplyDamage(kLeftBehindDamage);
        player->matchStatus->SetDetail(kLeftBehind);
    }
}

// What each peer sees of it.

void RoundManager::MoveCameraToDeathView() {
    if (debugMode)
        LogInfo("RPC_MovePlayerCameraToDeathLocation Called");
    Camera* camera = Camera::Main();
    if (!camera || !cameraDeathLocation)
        return;
    if (debugMode)
        LogInfo("Moving player's camera to the death location.");
    SceneObject& view = camera->Object();
    // The parent is set first, so whatever that does to the transform is overwritten by the
    // position and rotation that follow.
    view.SetParent(cameraDeathLocation.Get());
    view.SetPosition(cameraDeathLocation->Position());
    view.SetRotation(cameraDeathLocation->Rotation());
}

// The flag is used up by the move, so a second call leaves the camera where it is until something
// raises the flag again.
void RoundManager::MoveFlaggedCameraToDeathView() {
    FirstPersonController* player = LocalCharacter();
    if (!player || !player->shouldMoveCamera)
        return;
    MoveCameraToDeathView();
    player->shouldMoveCamera = false;
}

void RoundManager::OnDeathMessages() {
    // Both sequences switch the same panel, so the earlier one is stopped before it can hide what
    // the new one shows.
    deathMessages.Stop();
    deathMessages = StartRoutine(ShowDeathMessages(false));
}

void RoundManager::OnTimerMessages() {
    deathMessages.Stop();
    deathMessages = StartRoutine(ShowDeathMessages(true));
}

// After a death message1 shows from 0 to 5 seconds and message2 from 5 to 10. When the clock ran
// out, timerMessage alone stays for all 10. The panel is tested after each wait, since it may be
// destroyed meanwhile.
Routine RoundManager::ShowDeathMessages(bool timer) {
    const auto show = [](const Ref<SceneObject>& object, bool shown) {
        if (object)
            object->SetActive(shown);
    };
    const Ref<DeathPanelElement> panel = deathPanel;
    if (!panel)
        co_return;
    // Without the open portal the ending lasts only 3 seconds, too short for the messages. The
    // flag is lowered all the same, in case a stopped sequence left it raised.
    if (!portalOpen) {
        panel->inDeathAnimation = false;
        co_return;
    }
    if (debugMode)
        LogInfo("Death animation started.");
    panel->inDeathAnimation = true;
    show(panel->computerMessages, true);
    show(timer ? panel->timerMessage : panel->message1, true);
    co_await Seconds(kMessageSeconds);
    if (!panel)
        co_return;
    if (!timer) {
        show(panel->message1, false);
        show(panel->message2, true);
    }
    co_await Seconds(kMessageSeconds);
    if (!panel)
        co_return;
    show(timer ? panel->timerMessage : panel->message2, false);
    show(panel->computerMessages, false);
    panel->inDeathAnimation = false;
    if (debugMode)
        LogInfo("Death animation ended.");
}

void RoundManager::OnBlink() {
    if (debugMode)
        LogInfo("Blink animation started.");
    Service<RoundEvents>().blinked();
}

// The round reset.

void RoundManager::PerformRoundReset() {
    if (debugMode)
        LogInfo("PerformRoundReset called.");
    // Other peers only pass the request on. On the authority, one that arrives while
    // roundResetInProgress is set is dropped, so two requests half a second apart give one reset.
    if (!HasStateAuthority()) {
        RPC_RequestPerformReset();
    } else if (!roundResetInProgress && CanAccessNetworkedState()) {
        FirebasePlayerAnalytics::TrackRoundReset(currentRun, LevelId(), currentQuota, currentItemsLab,
                                                 daysToQuota, ReturnAllPlayerDead());
        // Raised before anything is sent, so a request that comes in during the calls below is
        // already refused.
        roundResetInProgress = true;
        // Nobody may be left holding the button, the computer or the sales computer into the next
        // round.
        SetPlayerInButtonRpc(false, kNoPlayer);
        SetPlayerInComputerRpc(false, kNoPlayer);
        SetPlayerSalesComputerRPC(false, kNoPlayer);
        // Closed before the room's joinability is worked out, so that the result reflects the
        // reset state.
        networkedSalesAreaOpen = false;
        ApplyRoomJoinabilityFromGameplayState();
        ResetRoundRPC();
        StartRoutine(ReleaseResetGuard());
    }
}

Routine RoundManager::ReleaseResetGuard() {
    // Counted in real seconds, so that a changed time scale does not stretch or shorten the guard.
    co_await RealSeconds(kResetGuardSeconds);
    roundResetInProgress = false;
}

void RoundManager::OnRoundReset() {
    if (debugMode)
        LogInfo("ResetRoundRPC called on all clients.");
    // Must come before the player is restored. It asks whether everyone is dead, and
    // ResetOwnedLocalPlayerNetworkedVariables clears playerDead, which would turn a lost run into
    // a survived one.
    RecordCompanyContractRunCompleted();
    // Every peer's own voices and steps lose the level's echo, not only the authority's.
    if (const MultiplayerAudioController* voice = MultiplayerAudioController::instance())
        voice->StartEchoEffect(false);
    const RoundEvents& events = Service<RoundEvents>();
    events.clockStopped(true);
    events.roundReset();
    FirstPersonController* player = LocalCharacter();
    if (!player) {
        if (debugMode)
            LogError("Local player controller not found.");
        return;
    }
    ResetLocalPlayer(*player);
    // The local part above runs for any local player, but the networked values are written only by
    // the peer with authority over that player.
    if (player->NetObject() && player->HasStateAuthority())
        ResetOwnedLocalPlayerNetworkedVariables(*player);
}

// Undoes what death and spectating left on this peer: camera, controls, pose and the flags that
// say where the player is. The flags must agree on the lab, because the kill and portal code
// choose by them.
void RoundManager::ResetLocalPlayer(FirstPersonController& player) {
    player.StopSpectatingFromManager();
    player.RestoreCameraToPlayer();
    player.ActivateController();
    player.TypingSystem(false);
    player.canWalk = true;
    player.canMoveCamera = true;
    player.inDeath = false;
    player.shouldMoveCamera = false;
    player.playerInLevel = false;
    player.playerInBetween = false;
    player.playerInLab = true;
    player.ResetToStandingLocal();
}

void RoundManager::ResetOwnedLocalPlayerNetworkedVariables(FirstPersonController& player) {
    player.statusManager->FullRestore();
    player.matchStatus->playerDead = false;
    player.matchStatus->inbetweenDeath = false;
    player.matchStatus->playerDetail = std::string();
    player.playerInLevel = false;
    player.playerInBetween = false;
    player.playerInLab = true;
    player.shouldMoveCamera = false;
    player.inCutscene = false;
    player.inDeath = false;
    player.ResetToStandingRPC();
    // The move to the spawn area comes last, once the player is alive and standing again. Without
    // a spawn area the player stays in place.
    if (playerSpawnArea)
        player.TeleportPlayer(playerSpawnArea->Position(), playerSpawnArea->Rotation());
}

// The contracts' view of a run, on each peer for its own profile.

void RoundManager::RecordCompanyContractRunStarted() {
    // A false answer ends the call, so the contract record and the experience are granted together
    // or not at all.
    if (!trackers.MarkRunStarted())
        return;
    if (CompanyContractsManager* contracts = CompanyContractsManager::instance())
        contracts->RecordRunStarted();
    if (CompanyLevelManager* career = CompanyLevelManager::instance())
        career->GrantRunStartedXP();
}

void RoundManager::RecordCompanyContractDamageTaken() {
    if (CanAccessNetworkedState() && gameplayStarted)
        trackers.NoteDamageTaken();
}

void RoundManager::RecordCompanyContractSprintBoostUsed() {
    if (CanAccessNetworkedState() && gameplayStarted)
        trackers.NoteSprintBoostUsed();
}

// The result tells the caller whether the encounter was noted. Before gameplay starts it is false
// and nothing is kept.
bool RoundManager::RecordCompanyContractEnemyEncountered(std::string_view enemyId) {
    if (!CanAccessNetworkedState() || !gameplayStarted)
        return false;
    trackers.NoteEnemyEncountered(enemyId);
    return true;
}

void RoundManager::RecordCompanyContractRunCompleted() {
    const double now = Time().UnscaledNow();
    // Drops a repeated completion. The gap runs from the last one accepted: after one at 10.0
    // seconds, 10.4 is dropped and 11.2 counts.
    if (now - lastCompanyContractRunCompletionTime < kRunCompletionGapSeconds)
        return;
    lastCompanyContractRunCompletionTime = now;

    const bool allDead = ReturnAllPlayerDead();
    const bool multiplayer = IsMultiplayer();
    const Inventory* inventory = Inventory::instance();
    const bool fullInventory = inventory && inventory->IsFull();
    // A run in which everyone died never counts as free of damage, even if this peer noted none.
    const bool noDamage = !allDead && !trackers.DamageTaken();
    FirebasePlayerAnalytics::TrackRunCompleted(currentRun, LevelId(), !allDead,
                                               currentItemsLab >= currentQuota, currentQuota, currentItemsLab,
                                               daysToQuota, fullInventory, multiplayer, "round_reset");
    if (CompanyContractsManager* contracts = CompanyContractsManager::instance()) {
        contracts->RecordRunCompleted(!allDead, LevelId(), noDamage, /*noPurchase=*/false, fullInventory,
                                      trackers.SprintBoostUses(), /*boughtInRunShopItem=*/false, multiplayer);
        // Surviving is judged for the group: if one player lives, the encounters count on a peer
        // whose own player died.
        if (!allDead)
            for (const std::string& enemy : trackers.EnemiesEncountered())
                contracts->RecordEnemyEncounterSurvived(enemy);
    }
    if (!allDead)
        if (CompanyLevelManager* career = CompanyLevelManager::instance())
            career->GrantRunCompletionXP();
    // Comes last, because the calls above still read the damage, boosts and enemies gathered
    // during the round.
    trackers.ForgetRound();
}

// The end of the game.

void RoundManager::KillPlayers() {
    if (debugMode)
        LogInfo("Players have been killed due to not meeting the quota.");
    if (HasStateAuthority()) {
        // Locks the lever, the computer and the sales area, and closes the room to newcomers.
        portalOpening = true;
        ApplyRoomJoinabilityFromGameplayState();
    }
    StartRoutine(DeathRoutineEnd());
}

// Each peer plays the smoke and then starts the death of its own player only. The animation and
// sound come before the player check, so they still run where no local player is found.
Routine RoundManager::DeathRoutineEnd() {
    Service<RoundEvents>().gameOverBegun();
    co_await Seconds(kSmokeDelaySeconds);
    if (smokerDeathAnimator)
        smokerDeathAnimator->SetTrigger("Smoke");
    if (smokeSound)
        smokeSound->Play();
    FirstPersonController* player = LocalCharacter();
    if (!player || !player->statusManager) {
        if (debugMode)
            LogError("Local StatusManager not found.");
        co_return;
    }
    player->statusManager->StartSmokeDeath();
}

void RoundManager::ExitGame() {
    FirebasePlayerAnalytics::TrackMenuAction("exit", IsSinglePlayer() ? "single_game" : "multiplayer_game");
    // Single player too leaves its room first, so that the menu finds no runner left over.
    StartRoutine(LeaveRoomAndExit());
}

Routine RoundManager::LeaveRoomAndExit() {
    if (NetworkRunner* runner = NetworkRunner::instance(); runner && runner->IsRunning()) {
        // The operation is copied into the wait's condition, and the menu is loaded only once it
        // is done. With no running session the menu loads at once.
        const Operation<> shutdown = runner->Shutdown();
        co_await Until([shutdown] { return shutdown.IsDone(); });
    }
    Scenes().Load("Menu");
}

} // namespace drennholt
