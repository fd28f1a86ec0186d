#pragma once

#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "net/session/NetworkRunner.h"

#include <map>
#include <string>

namespace drennholt {

class PlayerObjectInfo;
class RoomManager;

/// The room's panel in the menu: who is in it, with their levels and ranks, and the start.
///
/// The start is kept in the room property "GameStartState", so that everyone, a late comer too, sees where
/// it stands: "Lobby" while waiting, "Starting" once the master client has pressed start (everyone shows
/// the loading overlay and gives up their lobby identity), and "Started" once the gameplay scene is up.
class RoomManagerPlayer : public Component {
public:
    static constexpr double kPlayerListCheckIntervalSeconds = 1;
    static constexpr double kPlayerListRetryDelaySeconds = 0.5;
    static constexpr std::string_view kUnknownRoomLabel = "Unknown Room";
    static constexpr std::string_view kRegionUnavailableLabel = "-";
    static constexpr int kGameplaySceneBuildIndex = 2;

    /// "Lobby" unless the room says otherwise.
    static std::string GetGameStartState(const NetworkRunner* runner);
    static void SetGameStartState(NetworkRunner* runner, const std::string& state);

    void OpenRoomPanel();
    void StartGame();
    void LeaveRoom();
    void RefreshRoomUi();

    Ref<SceneObject> roomPanel;
    const Template* playerInfoPrefab = nullptr;
    Ref<SceneObject> playerInfoHolder;
    Ref<Button> startGameButton;
    Ref<Label> roomNameText;
    Ref<Label> regionText;
    Ref<RoomManager> roomManager;
    Ref<SceneObject> connectingPanel;
    Ref<SceneObject> loadingPanel;
    const Template* voiceChatPrefab = nullptr;
    /// For everyone but the master client, who starts the game.
    Ref<SceneObject> textFeedback;
    bool debugMode = false;

private:
    struct DisplayInfo {
        std::string name;
        int level;
        std::string rankId;
        std::string rankName;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ResolveReferences();
    void Register(NetworkRunner* target);
    void Unregister();
    void EnsureVoiceChat();

    void UpdatePlayerListUI();
    void RefreshExistingPlayerInfoUi();
    void ScheduleRebuild();
    /// False when the player's identity has not arrived.
    bool DisplayInfoOf(PlayerId player, DisplayInfo& info) const;
    void UpdateStartGameButtonState();
    bool CanControlSceneLoad() const;
    void SyncGameStartStateFromSession();
    void PrepareLocalStart();
    void GiveUpLocalLobbyIdentity();
    void ShowLoading(bool shown) const;

    Routine StartGameAsync();
    Routine LoadGameplaySceneAsAuthorityAsync();
    Routine LeaveRoomAsync();
    Routine PlayerListCheck();
    Routine DelayedRebuild();

    void OnPlayersChanged(NetworkRunner& from);
    void OnDisconnected(NetworkRunner& from, ShutdownReason reason);
    void OnShutDown(NetworkRunner& from);

    Ref<NetworkRunner> runner;
    Ref<NetworkRunner> callbacksRunner;
    std::map<PlayerId, Ref<SceneObject>> playerInfos;
    RoutineHandle listCheck;
    RoutineHandle delayedRebuild;
    bool isLeavingRoom = false;
    bool isStartingGame = false;
    bool localLobbyIdentityDespawnedForStart = false;
};

} // namespace drennholt
