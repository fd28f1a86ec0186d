/*
 * Holds the shared state of a networked round and relays changes to it. A setter called on the
 * state authority broadcasts to all peers; called elsewhere, it sends a request that runs the same
 * logic again on the authority. Broadcast handlers write networked properties on the authority
 * alone, and property callbacks then refresh each peer's labels and signals. Spawning, joins, a
 * change of authority and a delayed routine all lead to StartGame, where gameplayStarted lets only
 * the first through. The portal and sales flags also decide whether the session accepts newcomers.
 */
#include "game/run/RoundManager.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Label.h"
#include "game/items/Inventory.h"
#include "game/items/ItemEvents.h"
#include "game/player/PlayerEvents.h"
#include "game/profile/AdsSystem.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/run/RoundEvents.h"
#include "net/session/NetworkRunner.h"
#include "platform/localisation/Localisation.h"

namespace drennholt {

namespace {

constexpr double kDelayCameraSeconds = 5;
constexpr double kFirstAdsSeconds = 2.5;
constexpr double kInterstitialTimeout = 15;
constexpr double kJoinabilityRefreshSeconds = 2;

} // namespace

// OnSpawned and OnDespawned switch hasSpawned, so this is false on both sides of the object's
// networked life. Code that can run in either period has to ask here before it reads a networked
// property.
bool RoundManager::CanAccessNetworkedState() const {
    return hasSpawned && NetObject() && NetObject()->IsValid();
}

bool RoundManager::CheckOpen() const {
    return CanAccessNetworkedState() && (portalOpen || portalOpening || networkedSalesAreaOpen);
}

// A missing runner counts as single player, so PauseGame and ResumeGame change the time scale
// without a session too.
bool RoundManager::IsSinglePlayer() const {
    const NetworkRunner* runner = NetworkRunner::instance();
    return !runner || runner->IsSinglePlayer();
}

// The relay. Each setter broadcasts on the authority and asks it elsewhere; the request's body comes back
// here on the authority.

void RoundManager::SetPortalOpening(bool opening) {
    if (HasStateAuthority())
        SetPortalOpeningRPC(opening);
    else
        RequestSetPortalOpeningRPC(opening);
}

void RoundManager::SetPortalOpen(bool open) {
    if (HasStateAuthority())
        SetPortalOpenRPC(open);
    else
        RequestSetOpenRPC(open);
}

void RoundManager::SetOpenSalesArea(bool open) {
    if (!CanAccessNetworkedState())
        return;
    if (HasStateAuthority())
        SetOpenSalesAreaRPC(open);
    else
        RequestOpenSalesRPC(open);
}

void RoundManager::SetPlayerInButton(bool inUse) {
    OnRequestButton(inUse, Runner() ? Runner()->LocalPlayer() : kNoPlayer);
}

void RoundManager::SetPlayerInComputer(bool inUse) {
    OnRequestComputer(inUse, Runner() ? Runner()->LocalPlayer() : kNoPlayer);
}

void RoundManager::SetPlayerSalesComputer(bool inUse) {
    OnRequestSalesComputer(inUse, Runner() ? Runner()->LocalPlayer() : kNoPlayer);
}

// The player's id travels with the request because this body runs a second time on the authority,
// where Runner()->LocalPlayer() would name the authority's own player. The computer and sales
// computer requests work the same way.
void RoundManager::OnRequestButton(bool inUse, PlayerId user) {
    if (HasStateAuthority())
        SetPlayerInButtonRpc(inUse, user);
    else
        RPCRequestSetPlayerInButton(inUse, user);
}

void RoundManager::OnRequestComputer(bool inUse, PlayerId user) {
    if (HasStateAuthority())
        SetPlayerInComputerRpc(inUse, user);
    else
        RPCRequestSetPlayerInComputer(inUse, user);
}

void RoundManager::OnRequestSalesComputer(bool inUse, PlayerId user) {
    if (HasStateAuthority())
        SetPlayerSalesComputerRPC(inUse, user);
    else
        RequestSetPlayerSalesComputerRPC(inUse, user);
}

void RoundManager::SetSelectedRoom(RoomLevel level) {
    if (HasStateAuthority())
        SetSelectedRoomRpc(level);
    else
        RequestSetSelectRoomRPC(level);
}

void RoundManager::UpdateCurrencyText() {
    if (HasStateAuthority())
        UpdateCurrencyTextRPC();
    else
        RequestUpdateCurrencyUIRPC();
}

void RoundManager::ChargePlayer(int amount) {
    if (HasStateAuthority())
        ChargePlayerRpc(amount);
    else
        RequestChargePlayerRPC(amount);
}

void RoundManager::TeleportPlayersInbetween() {
    if (HasStateAuthority())
        RPC_TeleportPlayersInBetween();
    else
        RPC_RequestTeleportPlayersInbetween();
}

// The broadcasts. Their writes count on the authority alone; the other peers' screens follow the shared
// values through the properties' callbacks, since a broadcast can arrive before the values that it wrote.

void RoundManager::OnPortalOpening(bool opening) {
    // Game over holds the lab shut, whatever the closing portal says.
    if (HasStateAuthority() && !(gameOver && !opening))
        portalOpening = opening;
    // On other peers the flag may still hold its old value here. OnJoinabilityFlagChanged repeats
    // the check when the shared value arrives, which matters because the peer that opens the room
    // is the master client, whichever peer wrote the flag.
    ApplyRoomJoinabilityFromGameplayState();
    TrackPortalState(opening ? "opening" : "opening_finished");
}

void RoundManager::OnPortalOpen(bool open) {
    if (HasStateAuthority())
        portalOpen = open;
    ApplyRoomJoinabilityFromGameplayState();
    TrackPortalState(open ? "opened" : "closed");
}

void RoundManager::OnSalesAreaOpen(bool open) {
    if (HasStateAuthority() && CanAccessNetworkedState())
        networkedSalesAreaOpen = open;
    ApplyRoomJoinabilityFromGameplayState();
}

void RoundManager::OnButton(bool inUse, PlayerId user) {
    if (HasStateAuthority()) {
        playerInButton = inUse;
        // A release clears the holder as well, so OnPlayerLeft cannot match a player who has
        // already let go.
        buttonUser = inUse ? user : kNoPlayer;
    }
}

void RoundManager::OnComputer(bool inUse, PlayerId user) {
    if (HasStateAuthority()) {
        playerInComputer = inUse;
        computerUser = inUse ? user : kNoPlayer;
    }
    // Outside the authority check, so the typing sound starts and stops on each peer that receives
    // the broadcast.
    if (typingSound) {
        if (inUse)
            typingSound->Play();
        else
            typingSound->Stop();
    }
}

void RoundManager::OnSalesComputer(bool inUse, PlayerId user) {
    if (HasStateAuthority()) {
        playerInSalesComputer = inUse;
        salesComputerUser = inUse ? user : kNoPlayer;
    }
}

// Tracking uses the argument, since selectedRoomLevel may still hold the previous level on a peer
// without authority.
void RoundManager::OnRoomSelected(RoomLevel level) {
    if (HasStateAuthority())
        selectedRoomLevel = level;
    // The portal and the lab computer hear of it from `ShowRoomLevel`, with the shared value.
    FirebasePlayerAnalytics::TrackRoomSelected(GetCompanyContractLevelId(level), currentRun, currentQuota,
                                               daysToQuota);
}

void RoundManager::ShowCurrency() {
    if (currencyUI && CanAccessNetworkedState())
        currencyUI->SetText(std::to_string(currentCurrency.Get()));
}

void RoundManager::ShowRoomLevel() {
    if (CanAccessNetworkedState())
        Service<RoundEvents>().roomLevelShown(selectedRoomLevel);
}

// Works out no percentage itself: it raises daysToQuotaShown with the shared day count and leaves
// the rest to the listeners.
void RoundManager::RefreshSalePercentage() {
    if (CanAccessNetworkedState())
        Service<RoundEvents>().daysToQuotaShown(daysToQuota);
}

void RoundManager::TrackPortalState(std::string_view action) {
    FirebasePlayerAnalytics::TrackPortalState(action, LevelId(), currentRun, portalOpen, portalOpening);
}

// The start of a game.

void RoundManager::OnCreate() {
    BecomeInstance();
    HideInteractionError();
    ConnectToPlayer();
}

void RoundManager::ConnectToPlayer() {
    PlayerEvents& player = Service<PlayerEvents>();
    player.settledIn.Connect(this, &RoundManager::UpdateUI);
    player.damageTaken.Connect(this, &RoundManager::RecordCompanyContractDamageTaken);
    player.sprintBoostUsed.Connect(this, &RoundManager::RecordCompanyContractSprintBoostUsed);
    // A death asks for the end of the round only while the run clock counts; nobodyLeftToWatch
    // below asks whatever the clock does.
    player.died.Connect(this, [this] {
        if (IsClockRunning())
            CheckForEndRoundRpc();
    });
    player.nobodyLeftToWatch.Connect(this, &RoundManager::CheckForEndRoundRpc);
    player.cameraDeathLocation = cameraDeathLocation;
    // A question answered through the reference: before the spawn the asker's string stays as it
    // was.
    Service<ItemEvents>().levelIdWanted.Connect(this, [this](std::string& levelId) {
        if (CanAccessNetworkedState())
            levelId = LevelId();
    });
}

void RoundManager::OnStart() {
    if (CanAccessNetworkedState())
        StartStartupRoutines();
}

void RoundManager::OnSpawned() {
    // Has to come first: until it is set, CanAccessNetworkedState is false and StartGame would
    // return without doing anything.
    hasSpawned = true;
    StartStartupRoutines();
    // Replaces the property's initial 86 with 107, on the authority only; the other peers receive
    // it as shared state.
    if (HasStateAuthority())
        currentCurrency = kStartingCurrency;
    ApplyRoomJoinabilityFromGameplayState();
    if (debugMode)
        LogInfo("Called Spawned Round");
    // Whoever arrives after the authority has started the game would otherwise never count their run.
    RecordCompanyContractRunStarted();
    // Without authority, StartGame returns before it writes shared state. A peer that arrives in a
    // running game only redraws its own texts.
    if (!gameplayStarted) {
        StartGame();
    } else {
        RefreshSalePercentage();
        UpdateUI();
    }
}

void RoundManager::OnDespawned() {
    hasSpawned = false;
}

void RoundManager::OnPlayerJoined(PlayerId /*player*/) {
    if (!CanAccessNetworkedState())
        return;
    if (!gameplayStarted) {
        StartGame();
    } else {
        RefreshSalePercentage();
        UpdateUI();
    }
}

void RoundManager::OnPlayerLeft(PlayerId player) {
    // By now the authority has passed on, if it was the leaver's. A machine that they held would otherwise
    // stay taken, and the lab locked, for good.
    if (!CanAccessNetworkedState() || !HasStateAuthority())
        return;
    if (playerInButton && buttonUser == player)
        SetPlayerInButtonRpc(false, player);
    // The release goes out as an ordinary broadcast, so the typing sound stops on the remaining
    // peers as well.
    if (playerInComputer && computerUser == player)
        SetPlayerInComputerRpc(false, player);
    if (playerInSalesComputer && salesComputerUser == player)
        SetPlayerSalesComputerRPC(false, player);
}

void RoundManager::OnStateAuthorityChanged() {
    if (!CanAccessNetworkedState() || !HasStateAuthority())
        return;
    // Covers an authority that left before it had started the game: its successor starts it now.
    if (!gameplayStarted)
        StartGame();
    ApplyRoomJoinabilityFromGameplayState();
}

void RoundManager::StartStartupRoutines() {
    // OnStart and OnSpawned both come here, in either order. The exchange returns the old value,
    // so only the first call starts the routines.
    if (std::exchange(startupRoutinesStarted, true))
        return;
    StartRoutine(DelayCamera());
    StartRoutine(FirstAdsDelay());
}

void RoundManager::StartGame() {
    if (!CanAccessNetworkedState())
        return;
    // Stands before the authority check so that every peer records its own run, not just the one
    // that starts the game.
    RecordCompanyContractRunStarted();
    if (!HasStateAuthority() || gameplayStarted)
        return;
    // Set before the broadcast, so that a further call to StartGame, from a join or from
    // DelayCamera, stops at the check above.
    gameplayStarted = true;
    InitializeQuotaAndDeadlineRpc();
    RefreshSalePercentage();
    ApplyRoomJoinabilityFromGameplayState();
}

// Moves no camera: five seconds after startup it redraws this peer's texts if the game is running,
// and otherwise tries StartGame once more.
Routine RoundManager::DelayCamera() {
    co_await Seconds(kDelayCameraSeconds);
    // The object may have despawned during the wait, so access is checked again before any shared
    // value is read.
    if (!CanAccessNetworkedState())
        co_return;
    if (gameplayStarted) {
        if (debugMode)
            LogInfo("gameplayStartedAlready");
        RefreshSalePercentage();
        UpdateUI();
    } else {
        StartGame();
    }
}

Routine RoundManager::FirstAdsDelay() {
    co_await Seconds(kFirstAdsSeconds);
    RequestInterstitialIfSinglePlayer("FirstAdsDelay");
}

void RoundManager::RequestInterstitialIfSinglePlayer(std::string source) {
    StartRoutine(ShowInterstitialIfSinglePlayerWhenReady(std::move(source), kInterstitialTimeout));
}

// Tries once per frame until both the runner and the ads system exist, or the timeout passes. The
// source is taken by value because the routine outlives the call that started it.
Routine RoundManager::ShowInterstitialIfSinglePlayerWhenReady(std::string source, double timeout) {
    // Unscaled time keeps the timeout running while a single player game is paused with a time
    // scale of 0.
    for (double elapsed = 0;; elapsed += Time().UnscaledDelta()) {
        if (elapsed >= timeout) {
            LogWarning("RoundManager.{} timed out waiting to show an interstitial.", source);
            co_return;
        }
        // IsSinglePlayer() would not serve here, since it answers true without a runner; this loop
        // has to wait until one exists. A multiplayer session ends the wait without showing
        // anything.
        const NetworkRunner* runner = NetworkRunner::instance();
        if (runner && !runner->IsSinglePlayer())
            co_return;
        if (runner && AdsSystem::instance()) {
            AdsSystem::OnShow_Interstitial();
            co_return;
        }
        co_await NextFrame();
    }
}

// Whether others may join: only while everybody is in the lab between rounds.

bool RoundManager::CanControlRoomJoinability() const {
    // Opening the room is the master client's task, which is asked separately from state authority
    // over this object.
    const NetworkRunner* runner = NetworkRunner::instance();
    return runner && runner->IsRunning() && runner->Session() && runner->IsMasterClient();
}

bool RoundManager::ShouldRoomBeOpenForMidGameJoin() const {
    return CanAccessNetworkedState() && gameplayStarted && !portalOpen && !portalOpening &&
           !networkedSalesAreaOpen;
}

void RoundManager::ApplyRoomJoinabilityFromGameplayState() {
    if (!CanControlRoomJoinability())
        return;
    NetworkRunner& runner = *NetworkRunner::instance();
    const bool wanted = ShouldRoomBeOpenForMidGameJoin();
    // Comparing with the session's own flag as well means that a value changed elsewhere is put
    // right. The optional starts empty and so equals neither true nor false, which makes the first
    // call on each peer go through.
    if (lastAppliedRoomOpenState == wanted && runner.Session()->isOpen == wanted)
        return;
    runner.SetOpen(wanted);
    lastAppliedRoomOpenState = wanted;
    if (debugMode)
        LogInfo("Room joinability set to {}.", wanted ? "open" : "closed");
}

void RoundManager::OnFrame() {
    // The poll catches what no flag callback announces, such as this peer becoming master client.
    // It starts at 0, so the first frame refreshes, and unscaled time keeps it going through a
    // pause.
    if (Time().UnscaledNow() >= nextRoomJoinabilityRefreshTime) {
        nextRoomJoinabilityRefreshTime = Time().UnscaledNow() + kJoinabilityRefreshSeconds;
        ApplyRoomJoinabilityFromGameplayState();
    }
    // Without a panel to come back from, Escape only lends the pointer.
    if (pausePanel && Controls().WasPressed(Key::Escape))
        PauseGame();
}

// This peer's lab.

void RoundManager::UpdateUI() {
    UpdateQuotaText();
    UpdateDeadlineText();
    ShowCurrency();
    ShowRoomLevel();
}

void RoundManager::UpdateQuotaText() {
    if (!quotaText || !CanAccessNetworkedState())
        return;
    quotaText->SetParameter("currentItemsLab", currentItemsLab.Get());
    quotaText->SetParameter("currentQuota", currentQuota.Get());
    quotaText->SetTerm("WeeklyQuota");
}

void RoundManager::UpdateDeadlineText() {
    if (!CanAccessNetworkedState())
        return;
    if (deadlineText) {
        deadlineText->SetParameter("daysToQuota", daysToQuota.Get());
        deadlineText->SetTerm(CountedTerm("DaysQuotaMessage", daysToQuota.Get()));
    }
    // Outside the label check, so the day count is signalled even in a scene without a deadline
    // label.
    RefreshSalePercentage();
}

void RoundManager::ShowInteractionError(InteractionErrorType type) {
    if (!IsLive())
        return;
    // Stops the earlier countdown, which would otherwise hide the new message too soon. With the
    // default 3 seconds, an error raised 2 seconds after another stays until second 5, not second
    // 3. Hiding everything next keeps two error texts from showing together.
    interactionErrorRoutine.Stop();
    HideInteractionError();
    if (!panelError)
        return;
    panelError->SetActive(true);
    const Ref<SceneObject>* shown = type == InteractionErrorType::Sales    ? &errorSales
                                    : type == InteractionErrorType::Portal ? &errorPortal
                                                                           : &errorComputer;
    if (*shown)
        (*shown)->SetActive(true);
    PlayInteractionErrorBeep();
    interactionErrorRoutine = StartRoutine(HideInteractionErrorRoutine());
}

void RoundManager::PlayInteractionErrorBeep() const {
    if (!interactionErrorAudioSource)
        return;
    // The beep plays over whatever the source is playing. Without one, the source's own clip is
    // stopped first so that it restarts from the beginning.
    if (interactionErrorBeep) {
        interactionErrorAudioSource->PlayOneShot(interactionErrorBeep);
    } else if (interactionErrorAudioSource->clip) {
        interactionErrorAudioSource->Stop();
        interactionErrorAudioSource->Play();
    }
}

Routine RoundManager::HideInteractionErrorRoutine() {
    co_await RealSeconds(interactionErrorDuration);
    HideInteractionError();
}

void RoundManager::HideInteractionError() {
    // Unset references are skipped, so a scene may leave out some of the panels.
    for (const Ref<SceneObject>& each : {panelError, errorSales, errorPortal, errorComputer})
        if (each)
            each->SetActive(false);
}

void RoundManager::PauseGame() {
    if (pausePanel)
        pausePanel->SetActive(true);
    // Time stops only in single player; in a shared session the panel opens while the game goes
    // on.
    if (IsSinglePlayer())
        Time().scale = 0;
}

void RoundManager::ResumeGame() {
    if (pausePanel)
        pausePanel->SetActive(false);
    // Sets the scale to 1 rather than restoring an earlier value, so any other scale in force
    // before the pause is lost.
    if (IsSinglePlayer())
        Time().scale = 1;
}

} // namespace drennholt
