/*
 * Runs the panel of a joined room: a row for each player, the start button of the master client,
 * and the way back to the lobby. The runner's events and a periodic check both end in the same
 * redraw and in SyncGameStartStateFromSession. What the peers share is a session property: the
 * master client writes "Starting", the others read it and prepare themselves, and the master
 * client alone loads the scene. The runner can be replaced at any time, so entry points call
 * ResolveReferences and then Register before they use it. Leaving shuts the runner down and hands
 * over to RoomManager.
 */
#include "game/lobby/RoomManagerPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "game/career/level/CompanyRankDefinition.h"
#include "game/lobby/GameSessionWatch.h"
#include "game/lobby/PlayerObjectInfo.h"
#include "game/lobby/Regions.h"
#include "game/lobby/RoomManager.h"
#include "game/player/PlayerData.h"
#include "game/profile/FirebaseStarter.h"
#include "game/profile/PlayerNameValidator.h"
#include "net/voice/VoiceChat.h"

#include <algorithm>

namespace drennholt {

namespace {

constexpr std::string_view kStateKey = "GameStartState";
constexpr std::string_view kLobby = "Lobby";
constexpr std::string_view kStarting = "Starting";

// An unassigned reference is skipped, so callers pass optional panels without a check of their
// own.
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

// Also the null check for callers: once this is true, the runner can be dereferenced.
bool IsInSession(const NetworkRunner* runner) {
    return runner && runner->IsRunning() && runner->IsInRoom();
}

} // namespace

// No runner, no session and a blank property all read as "Lobby", so a new room counts as waiting
// before anyone has written a state.
std::string RoomManagerPlayer::GetGameStartState(const NetworkRunner* runner) {
    const SessionInfo* session = runner ? runner->Session() : nullptr;
    const std::string state = session ? session->Property(kStateKey) : std::string();
    return IsBlank(state) ? std::string(kLobby) : state;
}

// Outside a running room the write is dropped silently, so callers can't take it as done.
void RoomManagerPlayer::SetGameStartState(NetworkRunner* runner, const std::string& state) {
    if (IsInSession(runner))
        runner->SetSessionProperty(std::string(kStateKey), state);
}

// Life

void RoomManagerPlayer::OnCreate() {
    ResolveReferences();
}

void RoomManagerPlayer::OnEnable() {
    ResolveReferences();
    Register(runner.Get());
    if (startGameButton) {
        // OnDisable leaves this connection in place, so a second enabling would otherwise add
        // another and one click would call StartGame twice.
        startGameButton->clicked.Disconnect(this);
        startGameButton->clicked.Connect(this, &RoomManagerPlayer::StartGame);
        // Stays off until UpdateStartGameButtonState has seen a master client with enough players.
        startGameButton->interactable = false;
    }
}

void RoomManagerPlayer::OnStart() {
    RefreshRoomUi();
}

void RoomManagerPlayer::OnDisable() {
    listCheck.Stop();
    delayedRebuild.Stop();
    Unregister();
}

void RoomManagerPlayer::OnDestroy() {
    OnDisable();
    if (startGameButton)
        startGameButton->clicked.Disconnect(this);
}

// The manager and the panel are kept once found, but the runner is read anew on each call and may
// become null or a different one. Callbacks don't follow by themselves; that takes a Register
// afterwards.
void RoomManagerPlayer::ResolveReferences() {
    if (!roomManager)
        roomManager = Object().Get<RoomManager>();
    if (!roomManager)
        roomManager = World().Find<RoomManager>(Inactive::Include);
    if (!connectingPanel && roomManager)
        connectingPanel = roomManager->connectingPanel;
    runner = NetworkRunner::instance();
}

void RoomManagerPlayer::Register(NetworkRunner* target) {
    // Handlers call Register for the runner that is raising the event. With the connections
    // already on it, this return leaves them untouched in the middle of the event.
    if (target == callbacksRunner.Get())
        return;
    // The old runner is let go before the new one is taken, so events come from one runner at a
    // time. A null target ends here with no connections.
    Unregister();
    callbacksRunner = target;
    if (!target)
        return;
    // Not through a Ref: the runner is there while it raises an event, even when the lobby, hearing it first,
    // has destroyed it.
    NetworkRunner* const from = target;
    target->playerJoined.Connect(this, [this, from](PlayerId player) {
        if (debugMode)
            LogInfo("Player joined: {}", player);
        OnPlayersChanged(*from);
    });
    target->playerLeft.Connect(this, [this, from](PlayerId player) {
        if (debugMode)
            LogInfo("Player left: {}", player);
        OnPlayersChanged(*from);
    });
    target->connectRequested.Connect(this, [this, from] {
        runner = from;
        Register(from);
        SetActive(connectingPanel, true);
    });
    target->connected.Connect(this, [this, from] {
        runner = from;
        Register(from);
        SetActive(connectingPanel, false);
        RefreshRoomUi();
    });
    // A failed connection also ends a pending start, or the button would stay disabled.
    target->connectFailed.Connect(this, [this](ShutdownReason) {
        SetActive(connectingPanel, false);
        isStartingGame = false;
        UpdateStartGameButtonState();
    });
    target->disconnected.Connect(this,
                                 [this, from](ShutdownReason reason) { OnDisconnected(*from, reason); });
    target->shutDown.Connect(this, [this, from](ShutdownReason) { OnShutDown(*from); });
    target->sceneLoadStarted.Connect(this, [this] { ShowLoading(true); });
    target->sceneLoadDone.Connect(this, [this] {
        ShowLoading(false);
        isStartingGame = false;
    });
}

// The connections in Register all name this object as receiver, so one call on the runner covers
// them.
void RoomManagerPlayer::Unregister() {
    if (callbacksRunner)
        callbacksRunner->RemoveReceiver(this);
    callbacksRunner = nullptr;
}

void RoomManagerPlayer::ShowLoading(bool shown) const {
    SetActive(loadingPanel, shown);
}

// Opening and the screen

void RoomManagerPlayer::OpenRoomPanel() {
    ResolveReferences();
    Register(runner.Get());
    // Activated before the rest because this component may sit on the panel: the player check
    // below and ScheduleRebuild start nothing while the object is inactive.
    if (roomPanel)
        roomPanel->SetActive(true);
    else
        LogError("RoomManagerPlayer.OpenRoomPanel: roomPanel is not assigned.");
    RefreshRoomUi();
    EnsureVoiceChat();
    if (!listCheck.IsRunning() && Object().IsActive())
        listCheck = StartRoutine(PlayerListCheck());
}

void RoomManagerPlayer::EnsureVoiceChat() {
    if (!voiceChatPrefab || !runner) {
        if (debugMode && !voiceChatPrefab)
            LogWarning("RoomManagerPlayer: voiceChatPrefab is not assigned.");
        return;
    }
    SceneObject& holder = runner->Object();
    // The voice object hangs under the runner, not the panel, so opening the panel again with the
    // same runner finds it here. Inactive ones count too, or a switched-off one would be doubled.
    if (holder.GetInChildren<VoiceChat>(Inactive::Include)) {
        FirebaseStarter::SetCustomKey("voice_chat_runner_child_present", true);
        FirebaseStarter::LogBreadcrumb("Voice chat already present under the runner.");
        return;
    }
    SceneObject& voice = World().Instantiate(*voiceChatPrefab, {}, kNoRotation, &holder);
    voice.name = voiceChatPrefab->name;
    FirebaseStarter::SetCustomKey("voice_chat_runner_child_present", true);
    FirebaseStarter::LogBreadcrumb("Voice chat created under the runner.");
    if (debugMode)
        LogInfo("RoomManagerPlayer: voice chat created under the runner.");
}

void RoomManagerPlayer::RefreshRoomUi() {
    ResolveReferences();
    if (roomNameText) {
        // Room names can be typed by players, so tags in them are shown as plain characters.
        roomNameText->richText = false;
        const SessionInfo* session = IsInSession(runner.Get()) ? runner->Session() : nullptr;
        roomNameText->SetText(session && !IsBlank(session->name) ? session->name
                                                                 : std::string(kUnknownRoomLabel));
    }
    if (regionText) {
        std::string region = roomManager ? roomManager->CurrentRegion() : std::string();
        // CurrentRegion is empty unless connected, so the stored region stands in, and the
        // "unavailable" label comes last.
        if (IsBlank(region) && roomManager)
            region = roomManager->cachedRegion;
        regionText->SetText(IsBlank(region) ? std::string(kRegionUnavailableLabel)
                                            : GetRegionDisplayName(region));
    }
    UpdatePlayerListUI();
    UpdateStartGameButtonState();
    SyncGameStartStateFromSession();
}

// The players

bool RoomManagerPlayer::DisplayInfoOf(PlayerId player, DisplayInfo& info) const {
    // The defaults go in first, so the row can be filled even when this returns false. False means
    // that no identity was found yet and asks the caller to try again later. The runner is used
    // unchecked; callers test it first.
    const std::string fallbackName = fmt::format("Player {}", player);
    info = {fallbackName, PlayerData::kDefaultCompanyLevel, std::string(kUnrankedId),
            std::string(kUnrankedName)};

    PlayerData* identity = nullptr;
    if (const Ref<NetworkObject> object = runner->PlayerObject(player))
        identity = object->Object().Get<PlayerData>();
    // The player's own network object comes first, but one that is missing or not spawned yet
    // gives way to the lobby identity.
    if (!identity || !identity->IsSpawned())
        identity = PlayerData::FindLobbyIdentity(runner.Get(), player);
    if (!identity) {
        if (debugMode)
            LogWarning("PlayerObject not found for player {}", player);
        return false;
    }
    // Done before the fields are read, so the local row shows the refreshed profile. Identities
    // under another peer's authority are left alone.
    if (identity->HasStateAuthority())
        identity->RefreshLocalLobbyProfile();

    const std::string& nickname = identity->Nickname;
    std::string cleaned;
    // A blank nickname falls back to the saved name for the local player, as the others' saved
    // names are not known here. A nickname that is set came over the network, so it is validated
    // again and replaced by the fallback if refused.
    if (IsBlank(nickname))
        info.name = player == runner->LocalPlayer() ? PlayerNameValidator::GetSavedDisplayName(fallbackName)
                                                    : fallbackName;
    else
        info.name = PlayerNameValidator::TryValidate(nickname, cleaned) ? cleaned : fallbackName;
    if (identity->CompanyLevel > 0)
        info.level = identity->CompanyLevel;
    if (!IsBlank(*identity->CompanyRankId))
        info.rankId = identity->CompanyRankId;
    if (!IsBlank(*identity->CompanyRankName))
        info.rankName = identity->CompanyRankName;
    return true;
}

void RoomManagerPlayer::UpdatePlayerListUI() {
    if (debugMode)
        LogInfo("RoomManagerPlayer.UpdatePlayerListUI");
    if (playerInfoHolder)
        playerInfoHolder->DestroyChildren();
    // Cleared together with the rows, so the map doesn't keep entries for destroyed objects.
    playerInfos.clear();

    if (!playerInfoHolder)
        LogError("RoomManagerPlayer.UpdatePlayerListUI: playerInfoHolder is not assigned.");
    if (!playerInfoPrefab)
        LogError("RoomManagerPlayer.UpdatePlayerListUI: playerInfoPrefab is not assigned.");
    // By now the old rows are gone, so without a running runner the list ends up empty. The loop
    // and DisplayInfoOf rely on this test.
    if (!playerInfoHolder || !playerInfoPrefab || !runner || !runner->IsRunning())
        return UpdateStartGameButtonState();

    bool anyMissing = false;
    for (const PlayerId player : runner->Players()) {
        SceneObject& row = World().Instantiate(*playerInfoPrefab, {}, kNoRotation, playerInfoHolder.Get());
        DisplayInfo info;
        anyMissing |= !DisplayInfoOf(player, info);
        if (PlayerObjectInfo* shown = row.Get<PlayerObjectInfo>()) {
            shown->SetPlayerName(info.name);
            shown->SetCompanyProgress(info.level, info.rankId, info.rankName);
        } else {
            LogError("RoomManagerPlayer.UpdatePlayerListUI: PlayerObjectInfo component is missing on "
                     "playerInfoPrefab.");
        }
        // Recorded even when the identity or the component is missing. PlayerListCheck compares
        // the size of this map with the player count, and a gap would make it rebuild on every
        // pass.
        playerInfos[player] = row;
    }
    UpdateStartGameButtonState();
    if (anyMissing)
        ScheduleRebuild();
}

void RoomManagerPlayer::RefreshExistingPlayerInfoUi() {
    if (!runner || !runner->IsRunning())
        return;
    bool anyMissing = false;
    for (const PlayerId player : runner->Players()) {
        const auto found = playerInfos.find(player);
        // Equal counts can hide an exchange: if players 1 and 2 become 1 and 3, both sizes are 2,
        // but 3 has no row. That is caught here and leads to a full rebuild.
        if (found == playerInfos.end() || !found->second) {
            anyMissing = true;
            continue;
        }
        DisplayInfo info;
        anyMissing |= !DisplayInfoOf(player, info);
        if (PlayerObjectInfo* shown = found->second->Get<PlayerObjectInfo>()) {
            shown->SetPlayerName(info.name);
            shown->SetCompanyProgress(info.level, info.rankId, info.rankName);
        } else {
            LogError(
                "RoomManagerPlayer.RefreshExistingPlayerInfoUi: PlayerObjectInfo component is missing on "
                "playerInfoPrefab.");
        }
    }
    if (anyMissing)
        ScheduleRebuild();
}

// Several misses in a short time share one pending rebuild.
void RoomManagerPlayer::ScheduleRebuild() {
    if (!delayedRebuild.IsRunning() && Object().IsActive())
        delayedRebuild = StartRoutine(DelayedRebuild());
}

Routine RoomManagerPlayer::DelayedRebuild() {
    co_await Seconds(kPlayerListRetryDelaySeconds);
    // The runner may have changed during the wait.
    ResolveReferences();
    UpdatePlayerListUI();
}

Routine RoomManagerPlayer::PlayerListCheck() {
    while (true) {
        ResolveReferences();
        // None of the events connected in Register reports a changed session property, so this
        // poll is how a peer notices "Starting" while nobody joins or leaves.
        SyncGameStartStateFromSession();
        // A lost runner counts as no players: two leftover rows against 0 lead to
        // UpdatePlayerListUI, which clears them, and the next pass finds 0 against 0.
        const std::size_t active = runner && runner->IsRunning() ? runner->Players().size() : 0;
        // A row destroyed from elsewhere leaves the size unchanged, so the references are tested
        // as well.
        const bool rowsIntact = std::ranges::all_of(
            playerInfos, [](const auto& entry) { return static_cast<bool>(entry.second); });
        if (active == playerInfos.size() && rowsIntact) {
            RefreshExistingPlayerInfoUi();
            UpdateStartGameButtonState();
        } else {
            if (debugMode)
                LogInfo("RoomManagerPlayer: player list changed, refreshing UI.");
            UpdatePlayerListUI();
        }
        co_await Seconds(kPlayerListCheckIntervalSeconds);
    }
}

void RoomManagerPlayer::OnPlayersChanged(NetworkRunner& from) {
    runner = from;
    Register(&from);
    if (roomPanel && roomPanel->IsActive())
        RefreshRoomUi();
    // The state is followed even while the panel is hidden. If RefreshRoomUi has just done it,
    // isStartingGame and the despawn flag keep a second pass from repeating the load or the
    // despawn.
    SyncGameStartStateFromSession();
}

// The start

void RoomManagerPlayer::UpdateStartGameButtonState() {
    const bool running = runner && runner->IsRunning();
    const bool isMaster = running && runner->IsMasterClient();
    if (startGameButton) {
        startGameButton->Object().SetActive(isMaster);
        // isMaster comes first because it implies a runner. A master client alone in the room sees
        // the button disabled; the second player enables it. The local flag covers this peer's own
        // load, the session state a start that the room already knows of.
        startGameButton->interactable = isMaster && runner->Players().size() >= 2 && !isStartingGame &&
                                        GetGameStartState(runner.Get()) != kStarting;
    }
    SetActive(textFeedback, running && !isMaster);
}

bool RoomManagerPlayer::CanControlSceneLoad() const {
    return IsInSession(runner.Get()) && runner->IsMasterClient() && !runner->IsSceneBusy();
}

void RoomManagerPlayer::StartGame() {
    StartRoutine(StartGameAsync());
}

Routine RoomManagerPlayer::StartGameAsync() {
    if (isStartingGame)
        co_return;
    ResolveReferences();
    Register(runner.Get());
    if (!runner || !runner->IsRunning()) {
        LogError("RoomManagerPlayer.StartGame: NetworkRunner is not ready.");
        UpdateStartGameButtonState();
        co_return;
    }
    if (!runner->IsMasterClient()) {
        LogInfo("Only the Master Client can start the game.");
        UpdateStartGameButtonState();
        co_return;
    }
    // Written before the load is tried. If the scene is busy at this moment, the load returns at
    // once, and a later PlayerListCheck finds "Starting" and tries again.
    SetGameStartState(runner.Get(), std::string(kStarting));
    co_await LoadGameplaySceneAsAuthorityAsync();
}

Routine RoomManagerPlayer::LoadGameplaySceneAsAuthorityAsync() {
    // Both StartGameAsync and the sync can get here. Nothing is awaited between this test and
    // setting the flag, so just one of them goes on.
    if (isStartingGame || !CanControlSceneLoad())
        co_return;
    isStartingGame = true;
    PrepareLocalStart();
    if (debugMode)
        LogInfo("Game is starting.");

    // A reference of its own, since the disconnect and shutdown handlers may clear the member
    // while the load is awaited.
    const Ref<NetworkRunner> loading = runner;
    SetGameStartState(loading.Get(), std::string(kStarting));
    loading->SetOpen(false);
    // The menu goes with the load, so what outlives it writes "Started".
    GameSessionWatch& watch = GameSessionWatch::On(*loading);
    const Operation<bool> load = loading->LoadScene(kGameplaySceneBuildIndex);
    watch.MarkStartedWhenLoaded(load);
    const bool loaded = co_await load;
    // Still here: the scene did not come up.
    if (!loaded && loading) {
        LogError("RoomManagerPlayer.StartGame failed: the gameplay scene did not load.");
        // The role may have passed to another peer during the load, so it is asked again before
        // the room is changed.
        if (IsInSession(loading.Get()) && loading->IsMasterClient()) {
            // With "Lobby" back, the other peers' next sync hides their loading panel and restores
            // their lobby identity.
            SetGameStartState(loading.Get(), std::string(kLobby));
            loading->SetOpen(true);
        }
        ShowLoading(false);
        UpdateStartGameButtonState();
    }
    isStartingGame = false;
}

// Runs again on each sync while the state stays "Starting", so whatever is added here must bear
// repetition.
void RoomManagerPlayer::PrepareLocalStart() {
    // Every peer, not only the master client, needs the way back to the menu should the server go.
    if (runner)
        GameSessionWatch::On(*runner);
    ShowLoading(true);
    GiveUpLocalLobbyIdentity();
    UpdateStartGameButtonState();
}

void RoomManagerPlayer::GiveUpLocalLobbyIdentity() {
    if (localLobbyIdentityDespawnedForStart || !runner)
        return;
    if (PlayerData* identity = PlayerData::FindLobbyIdentity(runner.Get(), runner->LocalPlayer())) {
        // Without authority the flag stays unset, so the next pass tries again.
        if (!identity->HasStateAuthority())
            return;
        identity->NetObject()->Despawn();
    }
    localLobbyIdentityDespawnedForStart = true;
}

void RoomManagerPlayer::SyncGameStartStateFromSession() {
    if (!IsInSession(runner.Get()))
        return;
    const std::string state = GetGameStartState(runner.Get());
    if (state == kStarting) {
        PrepareLocalStart();
        // Depends on the current role, not on who pressed the button: if the master client leaves
        // during a start, the peer that takes over continues it.
        if (CanControlSceneLoad())
            StartRoutine(LoadGameplaySceneAsAuthorityAsync());
    } else if (!isStartingGame) {
        // Not reached during this peer's own load, which would otherwise lose its loading panel.
        // Any state but "Starting" hides the panel, but only "Lobby" brings the identity back, so
        // a started game gets none.
        ShowLoading(false);
        localLobbyIdentityDespawnedForStart = false;
        if (state == kLobby && roomManager)
            roomManager->EnsureLocalLobbyIdentity(runner.Get());
    }
}

// Leaving

void RoomManagerPlayer::LeaveRoom() {
    StartRoutine(LeaveRoomAsync());
}

Routine RoomManagerPlayer::LeaveRoomAsync() {
    if (isLeavingRoom)
        co_return;
    // Blocks a second click and tells OnDisconnected not to begin a recovery, as this routine
    // rejoins the lobby itself.
    isLeavingRoom = true;
    listCheck.Stop();
    delayedRebuild.Stop();
    SetActive(connectingPanel, true);
    ResolveReferences();
    Register(runner.Get());
    if (roomManager)
        roomManager->SetIntentionalDisconnect(true);
    if (const Ref<NetworkRunner> leaving = runner) {
        try {
            co_await leaving->Shutdown();
        } catch (const std::exception& error) {
            LogError("RoomManagerPlayer.LeaveRoom failed: {}", error.what());
        }
    }
    runner = nullptr;
    Unregister();
    isStartingGame = false;
    ShowLoading(false);
    if (roomManager) {
        // Withdrawn before the lobby is rejoined, so that a real loss of that connection is not
        // taken for an intended one.
        roomManager->SetIntentionalDisconnect(false);
        roomManager->ClearLobby();
        roomManager->RejoinLobby();
    } else {
        // With no manager to rejoin the lobby, nothing after this would hide the panel.
        SetActive(connectingPanel, false);
    }
    isLeavingRoom = false;
    // Last, since the routine may run on the panel.
    SetActive(roomPanel, false);
}

void RoomManagerPlayer::OnDisconnected(NetworkRunner& from, ShutdownReason reason) {
    // A late event from an earlier runner must not clear a newer one.
    if (&from == runner.Get())
        runner = nullptr;
    SetActive(connectingPanel, false);
    listCheck.Stop();
    delayedRebuild.Stop();
    isStartingGame = false;
    localLobbyIdentityDespawnedForStart = false;
    ShowLoading(false);
    if (!isLeavingRoom && roomManager)
        roomManager->HandleUnexpectedDisconnect(&from, reason);
    UpdateStartGameButtonState();
    SetActive(roomPanel, false);
}

// Resets the same state as OnDisconnected but starts no recovery and leaves the room panel as it
// is; on a planned exit LeaveRoomAsync hides it.
void RoomManagerPlayer::OnShutDown(NetworkRunner& from) {
    if (&from == runner.Get())
        runner = nullptr;
    listCheck.Stop();
    delayedRebuild.Stop();
    isStartingGame = false;
    localLobbyIdentityDespawnedForStart = false;
    SetActive(connectingPanel, false);
    ShowLoading(false);
    UpdateStartGameButtonState();
}

} // namespace drennholt
