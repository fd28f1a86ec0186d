#pragma once

#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "net/session/NetworkRunner.h"

#include <cstdint>
#include <string>
#include <vector>

namespace drennholt {

struct RoomObjectInfo;

/// The lobby of the main menu: one runner in the shared lobby of a region, and a row for each room that it
/// lists, with its creator, players, region and state. Joining from a row or by a typed name lands in the
/// room's panel.
///
/// Each refresh, region switch, join and recovery takes a number from one counter as it starts; one that is
/// no longer the newest leaves the screen alone when it ends. Shutdowns that the lobby causes itself are
/// marked as intentional, so that they are not taken for a lost connection.
class RoomManager : public Component, public Singleton<RoomManager> {
public:
    static constexpr std::string_view kRegionPrefKey = "LobbyRegion";
    static constexpr double kPingIntervalSeconds = 2;

    static bool IsSessionStarting(const SessionInfo* session);

    // For the lobby's buttons.
    void RefreshRooms(bool forced);
    void ForceRefreshRooms();
    void ResetRoomSearch() { RefreshRooms(false); }
    void SwitchLobbyRegion(std::string region);
    void RejoinLobby();
    void LeaveLobby();
    void SetIntentionalDisconnect(bool value) { intentionalDisconnect = value; }
    /// A row's click: only a listed room that has space and is not in a game.
    void JoinRoom(std::string roomName) { JoinRoomIgnore(std::move(roomName), false); }
    void JoinRoomIgnore(std::string roomName, bool skipChecks);
    /// The typed name, tried whatever the list says.
    void JoinGameInputField();

    /// Empty unless connected.
    std::string CurrentRegion() const;
    bool IsBusy() const { return isRefreshingRooms || isJoiningRoom || isSwitchingRegion; }
    /// Also the region in which rooms are made and joined; empty lets the server choose.
    std::string FixedRegion() const;

    void EnsureLocalLobbyIdentity(NetworkRunner* runner);
    void ClearLobby();
    void HandleUnexpectedDisconnect(NetworkRunner* runner, ShutdownReason reason);
    /// The menu's toast, and the log. A blank text does nothing.
    void ShowErrorMessage(std::string_view message) const;

    const Template* roomPrefab = nullptr;
    Ref<SceneObject> roomListParent;
    const Template* playerPrefab = nullptr;
    Ref<SceneObject> lobbyObject;
    Ref<SceneObject> connectingPanel;
    Ref<SceneObject> lobbyPanel;
    Ref<InputField> roomNameInputField;
    Ref<Label> pingText;
    bool debugMode = false;
    /// The scene's value stands in only when nothing is stored.
    std::string cachedRegion;
    bool intentionalDisconnect = false;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    std::uint32_t BeginNetworkOperation() { return ++networkOperationVersion; }
    bool IsOperationCurrent(std::uint32_t version) const {
        return !isDestroyed && version == networkOperationVersion;
    }

    void SaveCachedRegion() const;
    void UpdateCachedRegionFromRunner(const NetworkRunner& from);
    void RegisterCallbacksForRunner(NetworkRunner* target);
    void UnregisterCallbacks();
    bool CreateFreshRunner();
    Task<bool> EnsureRunnerReadyForLobbyAsync();
    void SetConnecting(bool shown) const;
    void SelectRegionInDropdown() const;
    void Report(std::string_view action, std::string_view status, int visibleRooms = -1,
                std::string_view roomName = {}) const;

    Routine RefreshRoomsAsync(bool forced);
    Routine SwitchLobbyRegionAsync(std::string region);
    Routine LeaveLobbyAsync();
    Routine JoinRoomInternalAsync(std::string roomName, bool skipChecks);
    Routine RecoverLobbyAfterUnexpectedDisconnectAsync(Ref<NetworkRunner> from, ShutdownReason reason);
    Task<bool> ShutdownAndDestroyRunnerAsync(Ref<NetworkRunner> target, std::string_view failure);

    void OnSessionListUpdated(NetworkRunner& from, const std::vector<SessionInfo>& sessions);
    void OnConnected(NetworkRunner& from);
    void OnConnectFailed(ShutdownReason reason);
    void OnDisconnected(NetworkRunner& from, ShutdownReason reason);
    void OnShutDown(NetworkRunner& from, ShutdownReason reason);
    void OnPlayerJoined(NetworkRunner& from, PlayerId player);

    void CreateRoomItem(const SessionInfo& session);
    static void FillRoomItem(RoomObjectInfo& row, const SessionInfo& session);

    void StartPingLoop();
    void StopPingLoop();
    Routine PingLoop();
    void ShowPing() const;

    Ref<NetworkRunner> runner;
    Ref<NetworkRunner> callbacksRunner;
    std::vector<Ref<SceneObject>> roomInstances;
    std::vector<SessionInfo> currentSessionList;
    RoutineHandle pingLoop;
    std::uint32_t networkOperationVersion = 0;
    bool isDestroyed = false;
    bool isRefreshingRooms = false;
    bool isJoiningRoom = false;
    bool isSwitchingRegion = false;
    bool isHandlingUnexpectedDisconnect = false;
};

} // namespace drennholt
