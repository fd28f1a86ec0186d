/*
 * Keeps a network runner in the lobby of the cached region and lists the rooms it reports.
 * Refresh, switch and join run as routines that prepare a runner, wait for the answer and act on
 * it only while their version is current, so that a newer operation takes over from an older one.
 * The runner's events return through the handlers from RegisterCallbacksForRunner and update
 * region, list and ping. An unexpected disconnect starts a recovery that ends in a new refresh;
 * intentionalDisconnect keeps the manager's own shutdowns from doing the same.
 */
#include "game/lobby/RoomManager.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "game/lobby/RegionChoose.h"
#include "game/lobby/Regions.h"
#include "game/lobby/RoomManagerPlayer.h"
#include "game/lobby/RoomObjectInfo.h"
#include "game/player/PlayerData.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "game/widgets/MenuNotificationSystem.h"
#include "platform/localisation/Localisation.h"
#include "platform/preferences/Preferences.h"

#include <algorithm>
#include <cmath>

namespace drennholt {

namespace {

using Analytics = FirebasePlayerAnalytics;

constexpr std::string_view kRefreshFailed = "Unable to refresh rooms right now.";
constexpr std::string_view kSwitchFailed = "Unable to switch regions right now.";
constexpr std::string_view kJoinFailed = "Unable to join the room right now. Please try again.";
constexpr std::string_view kNoRoomName = "Please enter a valid room name.";
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

/// A server without space for another player is the one failure that only waiting mends, so it says so.
std::string FailureText(ShutdownReason result, std::string_view otherwise) {
    return result == ShutdownReason::ServerBusy ? Translate("serverbusy") : std::string(otherwise);
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

/// "- ms" for a time that is not known.
std::string PingText(const NetworkRunner* runner) {
    if (!runner || !runner->IsRunning())
        return "- ms";
    const double seconds = runner->RoundTripTime();
    // Rounds to whole milliseconds: 0.0426 seconds are 42.6 and show as "43 ms".
    const float milliseconds = std::nearbyint(static_cast<float>(seconds * 1000));
    // Has to come before the cast below, as turning NaN or infinity into an int is undefined.
    if (!std::isfinite(seconds) || milliseconds < 0)
        return "- ms";
    return fmt::format("{} ms", static_cast<int>(milliseconds));
}

} // namespace

bool RoomManager::IsSessionStarting(const SessionInfo* session) {
    return session && session->Property("GameStartState") == "Starting";
}

void RoomManager::OnCreate() {
    BecomeInstance();
    // The region set on the component serves as the default while the preferences hold none. Both
    // pass through NormalizeRegionCode, so cachedRegion starts out trimmed and in lower case, or
    // empty.
    const std::string fallback = NormalizeRegionCode(cachedRegion);
    cachedRegion = NormalizeRegionCode(Prefs().GetString(kRegionPrefKey, fallback));
}

void RoomManager::OnEnable() {
    RefreshRooms(false);
}

void RoomManager::OnDisable() {
    StopPingLoop();
    UnregisterCallbacks();
}

void RoomManager::OnDestroy() {
    // Set first, so that a disconnect heard during the teardown starts no recovery on an object
    // that is going away.
    isDestroyed = true;
    StopPingLoop();
    UnregisterCallbacks();
}

// Operations for the buttons

void RoomManager::RefreshRooms(bool forced) {
    StartRoutine(RefreshRoomsAsync(forced));
}

void RoomManager::ForceRefreshRooms() {
    if (debugMode)
        LogInfo("Manual refresh initiated.");
    RefreshRooms(true);
}

void RoomManager::SwitchLobbyRegion(std::string region) {
    StartRoutine(SwitchLobbyRegionAsync(std::move(region)));
}

void RoomManager::RejoinLobby() {
    // With no region known there is nothing to switch to, and the refresh joins with an empty
    // region; otherwise the switch brings a new runner as well.
    if (IsBlank(cachedRegion))
        RefreshRooms(false);
    else
        SwitchLobbyRegion(cachedRegion);
}

void RoomManager::LeaveLobby() {
    StartRoutine(LeaveLobbyAsync());
}

void RoomManager::JoinRoomIgnore(std::string roomName, bool skipChecks) {
    StartRoutine(JoinRoomInternalAsync(std::move(roomName), skipChecks));
}

void RoomManager::JoinGameInputField() {
    if (!roomNameInputField) {
        LogError("RoomManager.JoinGameInputField: roomNameInputField is not assigned.");
        return ShowErrorMessage("Room input is unavailable right now.");
    }
    std::string name = Trim(roomNameInputField->Text());
    // Emptied before the check, so a name that is refused does not stay in the field either.
    roomNameInputField->SetText("");
    if (name.empty())
        return ShowErrorMessage(kNoRoomName);
    // Skips the checks against the list: a typed name may belong to a private room, which the
    // lobby does not show.
    JoinRoomIgnore(std::move(name), true);
}

std::string RoomManager::CurrentRegion() const {
    return runner && runner->IsRunning() ? runner->Region() : std::string();
}

std::string RoomManager::FixedRegion() const {
    return NormalizeRegionCode(cachedRegion);
}

void RoomManager::ShowErrorMessage(std::string_view message) const {
    if (IsBlank(message))
        return;
    if (MenuNotificationSystem* toast = MenuNotificationSystem::Instance())
        toast->PopUpMenu(message);
    // Logged with or without a toast, so the message is not lost where no notification system
    // exists.
    LogError("{}", message);
}

void RoomManager::Report(std::string_view action, std::string_view status, int visibleRooms,
                         std::string_view roomName) const {
    Analytics::TrackLobbyEvent(action, status, cachedRegion, visibleRooms, roomName);
}

// The region

void RoomManager::SaveCachedRegion() const {
    if (IsBlank(cachedRegion))
        return;
    Prefs().SetString(kRegionPrefKey, cachedRegion);
    PlayerPrefsSaveScheduler::RequestSave(1.5f);
}

void RoomManager::UpdateCachedRegionFromRunner(const NetworkRunner& from) {
    // A runner that does not know its region yet gives an empty text, which must not wipe the
    // cached region.
    if (std::string region = NormalizeRegionCode(from.Region()); !region.empty()) {
        cachedRegion = std::move(region);
        SaveCachedRegion();
    }
}

void RoomManager::SelectRegionInDropdown() const {
    if (RegionChoose* dropdown = World().Find<RegionChoose>())
        dropdown->UpdateSelectionToCurrentRegion();
}

// The runner

void RoomManager::RegisterCallbacksForRunner(NetworkRunner* target) {
    // Many paths call this for a runner that is already heard; returning here keeps the handlers
    // from being connected twice.
    if (target == callbacksRunner.Get())
        return;
    // Events are heard from one runner at a time, so the former one is let go before the new one
    // is taken.
    if (callbacksRunner)
        callbacksRunner->RemoveReceiver(this);
    callbacksRunner = target;
    if (!target)
        return;
    // The events say nothing of their runner, so each handler is told which one it heard. Not through a Ref:
    // the runner is there while it raises an event, even when a receiver before this one has destroyed it,
    // as the lobby's recovery does.
    NetworkRunner* const from = target;
    // A runner that begins to connect becomes the current one, whoever started it, and the panel
    // shows until it connects or fails.
    target->connectRequested.Connect(this, [this, from] {
        runner = from;
        RegisterCallbacksForRunner(from);
        SetConnecting(true);
    });
    target->connected.Connect(this, [this, from] { OnConnected(*from); });
    target->connectFailed.Connect(this, [this](ShutdownReason reason) { OnConnectFailed(reason); });
    target->disconnected.Connect(this,
                                 [this, from](ShutdownReason reason) { OnDisconnected(*from, reason); });
    target->shutDown.Connect(this, [this, from](ShutdownReason reason) { OnShutDown(*from, reason); });
    target->playerJoined.Connect(this, [this, from](PlayerId player) { OnPlayerJoined(*from, player); });
    target->sessionListUpdated.Connect(this, [this, from](const std::vector<SessionInfo>& sessions) {
        OnSessionListUpdated(*from, sessions);
    });
}

void RoomManager::UnregisterCallbacks() {
    if (callbacksRunner)
        callbacksRunner->RemoveReceiver(this);
    callbacksRunner = nullptr;
}

bool RoomManager::CreateFreshRunner() {
    runner = NetworkRunner::Create();
    RegisterCallbacksForRunner(runner.Get());
    return static_cast<bool>(runner);
}

Task<bool> RoomManager::EnsureRunnerReadyForLobbyAsync() {
    runner = NetworkRunner::instance();
    RegisterCallbacksForRunner(runner.Get());
    // Only a runner in the lobby, and in no room, is kept.
    if (runner && !(runner->IsRunning() && !runner->IsInRoom())) {
        // Moves the runner out of the member, so that the code below finds none and creates a new
        // one.
        const Ref<NetworkRunner> stale = std::exchange(runner, nullptr);
        UnregisterCallbacks();
        // While this is set, HandleUnexpectedDisconnect returns at once; the shutdown here is
        // wanted and needs no recovery.
        intentionalDisconnect = true;
        if (stale->IsRunning()) {
            // A shutdown that throws is only logged, since the old runner is destroyed and
            // replaced in any case.
            try {
                co_await stale->Shutdown();
            } catch (const std::exception& error) {
                LogError("RoomManager: failed to shutdown stale lobby runner: {}", error.what());
            }
        }
        intentionalDisconnect = false;
        // Looked at again, because the runner may have been destroyed during the wait.
        if (stale)
            stale->Object().Destroy();
    }
    if (!runner && !CreateFreshRunner()) {
        LogError("RoomManager: could not create a NetworkRunner.");
        co_return false;
    }
    RegisterCallbacksForRunner(runner.Get());
    co_return true;
}

Task<bool> RoomManager::ShutdownAndDestroyRunnerAsync(Ref<NetworkRunner> target, std::string_view failure) {
    if (!target)
        co_return false;
    // If this is the runner being heard, callbacksRunner must be cleared along with the handlers;
    // for another one only the handlers go, and the current registration stays.
    if (target == callbacksRunner)
        UnregisterCallbacks();
    else
        target->RemoveReceiver(this);
    if (target->IsRunning()) {
        try {
            co_await target->Shutdown();
        } catch (const std::exception& error) {
            LogError("{}{}", failure, error.what());
        }
    }
    if (target)
        target->Object().Destroy();
    // True says that there was a target to deal with, even when its shutdown threw.
    co_return true;
}

void RoomManager::SetConnecting(bool shown) const {
    SetActive(connectingPanel, shown);
}

// Refresh, region switch, leave, recovery

Routine RoomManager::RefreshRoomsAsync(bool forced) {
    // One refresh at a time. The recovery clears this flag itself, so that its own refresh is not
    // turned away here.
    if (isRefreshingRooms)
        co_return;
    // The answer of the join below is used only while this version is current; an outdated one
    // neither reports nor shows anything.
    const std::uint32_t version = BeginNetworkOperation();
    isRefreshingRooms = true;
    Report("refresh", forced ? "forced" : "started");
    // A forced refresh runs without the connecting panel, and the end of the routine leaves the
    // panel alone in that case too.
    if (!forced)
        SetConnecting(true);
    StopPingLoop();
    // The old rows go before the wait, so that nobody picks a room from a list that is being
    // replaced.
    ClearLobby();

    try {
        if (!co_await EnsureRunnerReadyForLobbyAsync()) {
            ShowErrorMessage(kRefreshFailed);
        } else {
            // The member can change during the wait, for instance when OnDisconnected clears it.
            // This reference stays on the runner that was asked, and is checked again before use
            // since that runner may be gone.
            const Ref<NetworkRunner> joining = runner;
            const ShutdownReason result = co_await joining->JoinLobby(FixedRegion());
            if (IsOperationCurrent(version)) {
                if (result == ShutdownReason::Ok && joining) {
                    UpdateCachedRegionFromRunner(*joining);
                    Report("refresh", "success");
                    SelectRegionInDropdown();
                    if (debugMode)
                        LogInfo("Joined the session lobby in '{}'.", cachedRegion);
                } else {
                    LogError("Failed to join session lobby: {}", EnumName(result));
                    Report("refresh", EnumName(result));
                    ShowErrorMessage(FailureText(result, kRefreshFailed));
                }
            }
        }
    } catch (const std::exception& error) {
        if (IsOperationCurrent(version)) {
            LogError("RoomManager.RefreshRoomsAsync failed: {}", error.what());
            Report("refresh", "exception");
            ShowErrorMessage(kRefreshFailed);
        }
    }
    // If a newer operation has begun, the panel is now its concern and must not be closed under
    // it.
    if (IsOperationCurrent(version) && !forced)
        SetConnecting(false);
    // Cleared whatever the version, or later refreshes would return at the guard.
    isRefreshingRooms = false;
}

Routine RoomManager::SwitchLobbyRegionAsync(std::string region) {
    const std::string code = NormalizeRegionCode(region);
    if (code.empty() || isSwitchingRegion)
        co_return;
    const std::uint32_t version = BeginNetworkOperation();
    // Stored before anything waits, so FixedRegion gives the new region from here on; it stays the
    // cached one even if the join fails.
    cachedRegion = code;
    isSwitchingRegion = true;
    SaveCachedRegion();
    Report("switch_region", "started");
    SetConnecting(true);
    ClearLobby();
    StopPingLoop();

    // A switch always starts from a new runner.
    runner = NetworkRunner::instance();
    RegisterCallbacksForRunner(runner.Get());
    // Leaves the member empty while the old runner shuts down, so nothing takes that runner for
    // the current one.
    if (const Ref<NetworkRunner> old = std::exchange(runner, nullptr)) {
        UnregisterCallbacks();
        intentionalDisconnect = true;
        if (old->IsRunning()) {
            try {
                co_await old->Shutdown();
            } catch (const std::exception& error) {
                LogError("RoomManager.SwitchLobbyRegionAsync failed during shutdown: {}", error.what());
            }
        }
        intentionalDisconnect = false;
        if (old)
            old->Object().Destroy();
    }
    // A newer operation may have begun during the shutdown; creating a runner now would replace
    // the one it works with.
    if (!IsOperationCurrent(version)) {
        isSwitchingRegion = false;
        co_return;
    }
    if (!CreateFreshRunner()) {
        // The exits before the join have to clear the flag themselves, or no later switch would
        // get past the guard.
        isSwitchingRegion = false;
        SetConnecting(false);
        ShowErrorMessage(kSwitchFailed);
        co_return;
    }

    try {
        const Ref<NetworkRunner> joining = runner;
        const ShutdownReason result = co_await joining->JoinLobby(code);
        if (IsOperationCurrent(version)) {
            if (result == ShutdownReason::Ok && joining) {
                // Takes over the region that the runner reports, which is then also saved and
                // selected in the dropdown.
                UpdateCachedRegionFromRunner(*joining);
                Report("switch_region", "success");
                SelectRegionInDropdown();
            } else {
                LogError("Failed to join lobby in '{}': {}", code, EnumName(result));
                Report("switch_region", EnumName(result));
                ShowErrorMessage(FailureText(result, kSwitchFailed));
            }
        }
    } catch (const std::exception& error) {
        if (IsOperationCurrent(version)) {
            LogError("RoomManager.SwitchLobbyRegionAsync failed for '{}': {}", code, error.what());
            Report("switch_region", "exception");
            ShowErrorMessage(kSwitchFailed);
        }
    }
    // An outdated switch leaves the panel to the operation that followed it, but still clears its
    // own flag below.
    if (IsOperationCurrent(version))
        SetConnecting(false);
    isSwitchingRegion = false;
}

Routine RoomManager::LeaveLobbyAsync() {
    if (debugMode)
        LogInfo("Leaving lobby.");
    // Stays set until the runner is gone and its handlers are removed, so that the disconnect on
    // the way does not bring the lobby back.
    intentionalDisconnect = true;
    SetConnecting(true);
    StopPingLoop();
    runner = NetworkRunner::instance();
    RegisterCallbacksForRunner(runner.Get());
    const Ref<NetworkRunner> leaving = runner;
    if (leaving && leaving->IsRunning()) {
        try {
            co_await leaving->Shutdown();
        } catch (const std::exception& error) {
            LogError("RoomManager.LeaveLobby failed: {}", error.what());
        }
    }
    // Done whether or not the shutdown threw; the check covers a runner that vanished during the
    // wait.
    if (leaving)
        leaving->Object().Destroy();
    runner = nullptr;
    UnregisterCallbacks();
    ClearLobby();
    SetConnecting(false);
    intentionalDisconnect = false;
    // Last, since this may be the object that the routine runs on.
    SetActive(lobbyPanel, false);
}

void RoomManager::HandleUnexpectedDisconnect(NetworkRunner* from, ShutdownReason reason) {
    // Nothing to recover from when the manager closed the connection itself, when a recovery is
    // already under way, or when the manager is being destroyed.
    if (intentionalDisconnect || isHandlingUnexpectedDisconnect || isDestroyed)
        return;
    StartRoutine(RecoverLobbyAfterUnexpectedDisconnectAsync(from, reason));
}

Routine RoomManager::RecoverLobbyAfterUnexpectedDisconnectAsync(Ref<NetworkRunner> from,
                                                                ShutdownReason reason) {
    // Taking a new version makes the answers of operations still waiting outdated, so they cannot
    // write over the recovery.
    const std::uint32_t version = BeginNetworkOperation();
    // Those operations may still be waiting with their flags set; left so, the refresh at the end
    // would be refused.
    isRefreshingRooms = isJoiningRoom = isSwitchingRegion = false;
    isHandlingUnexpectedDisconnect = true;
    StopPingLoop();
    ClearLobby();
    SetConnecting(true);
    // The player may have been elsewhere, or a failed connection may have hidden the lobby, so
    // both are shown before the message.
    SetActive(lobbyPanel, true);
    SetActive(lobbyObject, true);
    ShowErrorMessage(fmt::format("{} ({})", "Connection lost. Returning to the lobby.", EnumName(reason)));
    Report("disconnect", EnumName(reason));

    // The runner that raised the event goes first; the current one stands in only when the event's
    // runner is gone.
    Ref<NetworkRunner> target = from ? from : runner;
    // Clears the member only if it names the runner about to be destroyed, and so spares a newer
    // one.
    if (target == runner)
        runner = nullptr;
    co_await ShutdownAndDestroyRunnerAsync(target, "RoomManager: failed to shutdown runner: ");

    isHandlingUnexpectedDisconnect = false;
    // If the player began something else during the shutdown, that operation decides what the
    // lobby does next and no refresh is started.
    if (IsOperationCurrent(version)) {
        SetConnecting(false);
        RefreshRooms(false);
    }
}

// Runner events

void RoomManager::OnConnected(NetworkRunner& from) {
    runner = from;
    RegisterCallbacksForRunner(&from);
    // The region comes from the connection itself, so the cache also learns it when the join was
    // made with an empty one.
    UpdateCachedRegionFromRunner(from);
    SetConnecting(false);
    // A failed connection hid the lobby, with the refresh button in it; what got through shows it again.
    SetActive(lobbyObject, true);
    StartPingLoop();
    Report("connected", "success");
}

void RoomManager::OnConnectFailed(ShutdownReason reason) {
    LogError("RoomManager.OnConnectFailed: {}", EnumName(reason));
    Report("connect_failed", EnumName(reason));
    if (MenuNotificationSystem* toast = MenuNotificationSystem::Instance())
        toast->ConnectionFailed();
    SetConnecting(false);
    // Undone by the next successful connection or by the recovery.
    SetActive(lobbyObject, false);
}

void RoomManager::OnDisconnected(NetworkRunner& from, ShutdownReason reason) {
    // Events of an older runner may still arrive; they must not clear the current one.
    if (&from == runner.Get())
        runner = nullptr;
    StopPingLoop();
    SetConnecting(false);
    // Ping and panel are reset for a wanted disconnect too; only the report and the recovery are
    // left out.
    if (intentionalDisconnect)
        return;
    Report("disconnected", EnumName(reason));
    HandleUnexpectedDisconnect(&from, reason);
}

void RoomManager::OnShutDown(NetworkRunner& from, ShutdownReason reason) {
    // A shutdown clears the state but starts no recovery; that comes from OnDisconnected alone.
    if (&from == runner.Get())
        runner = nullptr;
    StopPingLoop();
    SetConnecting(false);
    Report("shutdown", EnumName(reason));
}

void RoomManager::OnPlayerJoined(NetworkRunner& from, PlayerId player) {
    if (debugMode)
        LogInfo("Player joined: {}", player);
    // The event also comes for other players, and each peer sees to its own identity only.
    if (player == from.LocalPlayer())
        EnsureLocalLobbyIdentity(&from);
}

void RoomManager::EnsureLocalLobbyIdentity(NetworkRunner* target) {
    // The last condition makes repeated calls harmless: a player who already has an identity gets
    // no second one.
    if (!target || !playerPrefab || target->LocalPlayer() == kNoPlayer ||
        PlayerData::FindLobbyIdentity(target, target->LocalPlayer()))
        return;
    const PlayerId local = target->LocalPlayer();
    // The object is named after prefab and player: a prefab "Identity" and player 3 give
    // "Identity_3".
    if (const Ref<NetworkObject> spawned = target->Spawn(*playerPrefab, {}, kNoRotation, local))
        spawned->Object().name = fmt::format("{}_{}", playerPrefab->name, local);
}

// The list

void RoomManager::ClearLobby() {
    // A row that was destroyed elsewhere leaves an empty reference, which is skipped.
    for (const Ref<SceneObject>& row : roomInstances)
        if (row)
            row->Destroy();
    roomInstances.clear();
    currentSessionList.clear();
}

void RoomManager::OnSessionListUpdated(NetworkRunner& from, const std::vector<SessionInfo>& sessions) {
    // A list from another runner than the current one is outdated and ignored; while there is no
    // current one, the sender is taken over.
    if (runner && runner.Get() != &from)
        return;
    runner = from;
    RegisterCallbacksForRunner(&from);
    UpdateCachedRegionFromRunner(from);
    currentSessionList = sessions;
    Report("session_list", "updated", static_cast<int>(sessions.size()));
    if (debugMode)
        LogInfo("Session List Updated: {} sessions.", sessions.size());

    // Rows carry no id, so a row is found by the text of its name label. FillRoomItem has to write
    // the session's name there unchanged.
    const auto rowOf = [this](std::string_view name) -> RoomObjectInfo* {
        for (const Ref<SceneObject>& row : roomInstances)
            if (RoomObjectInfo* info = row ? row->Get<RoomObjectInfo>() : nullptr)
                if (info->roomName && info->roomName->Text() == name)
                    return info;
        return nullptr;
    };
    // Brings the rows in line without rebuilding them: with rows A and B and a list of B and C, B
    // is refilled, C is created and A is removed further down.
    for (const SessionInfo& session : sessions) {
        // Without a name a room could neither be found again among the rows nor be joined.
        if (IsBlank(session.name))
            continue;
        if (RoomObjectInfo* row = rowOf(session.name))
            FillRoomItem(*row, session);
        else
            CreateRoomItem(session);
    }
    // The list shows that the connection works, so the ping starts here as well if OnConnected has
    // not started it.
    if (!pingLoop.IsRunning() && IsLive())
        StartPingLoop();

    const auto isListed = [&sessions](const Ref<SceneObject>& row) {
        const RoomObjectInfo* info = row ? row->Get<RoomObjectInfo>() : nullptr;
        return info && info->roomName && std::ranges::any_of(sessions, [&](const SessionInfo& session) {
                   return !IsBlank(session.name) && session.name == info->roomName->Text();
               });
    };
    // Destroys the object and drops its reference in one pass. Rows that have lost their object,
    // info or name label count as not listed and go too.
    std::erase_if(roomInstances, [&](const Ref<SceneObject>& row) {
        if (isListed(row))
            return false;
        if (row)
            row->Destroy();
        return true;
    });
}

void RoomManager::CreateRoomItem(const SessionInfo& session) {
    if (!roomPrefab || !roomListParent)
        return LogError("RoomManager.CreateRoomItem: roomPrefab or roomListParent is not assigned.");
    SceneObject& row = World().Instantiate(*roomPrefab, {}, kNoRotation, roomListParent.Get());
    // Stored before the info is looked up, so that a row without one is still destroyed by the
    // next clearing.
    roomInstances.push_back(row);
    RoomObjectInfo* info = row.Get<RoomObjectInfo>();
    if (!info)
        return LogError("RoomManager.CreateRoomItem: RoomObjectInfo is missing on roomPrefab.");
    FillRoomItem(*info, session);
    if (Button* button = row.Get<Button>()) {
        button->clicked.Disconnect(this);
        // The name is copied into the handler, because the session belongs to a list that may be
        // gone by the time of the click.
        button->clicked.Connect(this, [this, name = session.name] { JoinRoom(name); });
    }
}

void RoomManager::FillRoomItem(RoomObjectInfo& row, const SessionInfo& session) {
    if (row.roomName) {
        // The creator typed this name; as plain text it appears letter for letter, and markup in
        // it has no effect.
        row.roomName->richText = false;
        row.roomName->SetText(session.name);
    }
    if (row.creatorName) {
        const std::string creator = session.Property("CreatorName");
        PlayerNameValidator::ApplyToText(row.creatorName.Get(), creator.empty() ? "Unknown" : creator,
                                         "Unknown");
    }
    if (row.playersInRoom)
        row.playersInRoom->SetText(fmt::format("{}/{}", session.playerCount, session.maxPlayers));
    if (row.roomCountry)
        row.roomCountry->SetText(session.region.empty() ? "Unknown Region"
                                                        : GetRegionDisplayName(session.region));
    if (row.roomStatus) {
        // Being in game outranks being full: a closed room with 4/4 shows "In Game", an open one
        // with 4/4 "Full", both in red, and an open one with 3/4 shows "Open" in green.
        const bool inGame = IsSessionStarting(&session) || !session.isOpen;
        const bool hasSpace = session.playerCount < session.maxPlayers;
        row.roomStatus->SetText(Translate(inGame ? "In Game" : hasSpace ? "Open" : "Full"));
        row.roomStatus->color = !inGame && hasSpace ? kGreen : kRed;
    }
}

// The join

Routine RoomManager::JoinRoomInternalAsync(std::string roomName, bool skipChecks) {
    // A second click during a join is dropped, and no version is taken for it, so the first join
    // stays current.
    if (isJoiningRoom)
        co_return;
    if (IsBlank(roomName)) {
        ShowErrorMessage(kNoRoomName);
        co_return;
    }
    const std::uint32_t version = BeginNetworkOperation();
    isJoiningRoom = true;
    SetConnecting(true);
    Report("join_room", "started", -1, roomName);
    const auto visible = [this] { return static_cast<int>(currentSessionList.size()); };

    try {
        runner = NetworkRunner::instance();
        RegisterCallbacksForRunner(runner.Get());
        // Failures below clear this instead of returning, so that all of them pass the lines at
        // the end which close the panel and clear the flag.
        bool ready = true;
        // Being in a room already is refused and that room is left untouched; a runner in the
        // lobby is used for the join as it is, and one that is not running is replaced.
        if (runner && runner->IsRunning() && runner->IsInRoom()) {
            ShowErrorMessage("Already connected to a room.");
            ready = false;
        } else if (runner && !runner->IsRunning()) {
            const Ref<NetworkRunner> idle = std::exchange(runner, nullptr);
            UnregisterCallbacks();
            idle->Object().Destroy();
        }
        if (ready && !runner && !CreateFreshRunner()) {
            LogError("RoomManager: could not prepare a runner for room join.");
            ready = false;
        }

        // These checks use the last list received, which may be out of date, so the server's
        // answer to the join still decides.
        if (ready && !skipChecks) {
            const auto found = std::ranges::find(currentSessionList, roomName, &SessionInfo::name);
            std::string_view status;
            std::string_view error;
            if (found == currentSessionList.end()) {
                status = "room_not_found";
                error = "Room not found. Please try again.";
            } else if (found->playerCount >= found->maxPlayers) {
                status = "room_full";
                error = "Room is full. Please choose another room.";
            } else if (IsSessionStarting(&*found) || !found->isOpen) {
                status = "room_in_game";
                error = "Room is in-game. Please choose another room.";
            }
            // An empty status means that the room was found, has space and is open.
            if (!status.empty()) {
                Report("join_room", status, visible(), roomName);
                ShowErrorMessage(error);
                ready = false;
            }
        }

        if (ready) {
            // The join goes on with this reference even if an event clears or replaces the member
            // during the wait.
            const Ref<NetworkRunner> joining = runner;
            const ShutdownReason result = co_await joining->JoinRoom(roomName, FixedRegion());
            if (IsOperationCurrent(version)) {
                // Opening the room panel is left to a current join, so an answer that comes late
                // cannot pull the player out of what was begun since.
                if (result == ShutdownReason::Ok) {
                    Report("join_room", "success", visible(), roomName);
                    if (RoomManagerPlayer* room = World().Find<RoomManagerPlayer>(Inactive::Include))
                        room->OpenRoomPanel();
                } else {
                    LogError("Failed to join room '{}': {}", roomName, EnumName(result));
                    Report("join_room", EnumName(result), visible(), roomName);
                    ShowErrorMessage(FailureText(result, kJoinFailed));
                }
            }
        }
    } catch (const std::exception& error) {
        if (IsOperationCurrent(version)) {
            LogError("RoomManager.JoinRoomInternalAsync failed for '{}': {}", roomName, error.what());
            Report("join_room", "exception", visible(), roomName);
            ShowErrorMessage(kJoinFailed);
        }
    }
    if (IsOperationCurrent(version))
        SetConnecting(false);
    // Cleared for an outdated join too, or no further room could be joined.
    isJoiningRoom = false;
}

// The ping

void RoomManager::StartPingLoop() {
    // Both OnConnected and the session list come here, so a loop that already runs is left alone.
    if (!pingLoop.IsRunning() && IsLive())
        pingLoop = StartRoutine(PingLoop());
}

void RoomManager::StopPingLoop() {
    pingLoop.Stop();
    pingLoop = {};
    // Takes the last measured time off the screen, as it would otherwise look like that of a live
    // connection.
    if (pingText)
        pingText->SetText("- ms");
}

Routine RoomManager::PingLoop() {
    // Has no end of its own and runs until StopPingLoop; the first value appears at once, not
    // after the first interval.
    while (true) {
        ShowPing();
        co_await Seconds(kPingIntervalSeconds);
    }
}

void RoomManager::ShowPing() const {
    // A missing runner is passed on as null and shows as "- ms".
    if (pingText)
        pingText->SetText(PingText(runner.Get()));
}

} // namespace drennholt
