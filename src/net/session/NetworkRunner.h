#pragma once

#include "engine/scene/Operation.h"
#include "engine/scene/Singleton.h"
#include "net/protocol/Messages.h"
#include "net/session/NetworkObject.h"
#include "net/session/RunnerEvents.h"

namespace drennholt {

class RelayConnection;
class RoomSession;

struct RoomOptions {
    std::string name;
    SessionProperties properties;
    /// A room that is not visible can be joined only by its name.
    bool isVisible = true;
    std::string region;
};

/// This peer's part in a session: it takes one way from a lobby, through a room, to its shutdown.
/// `instance()` is the newest runner. An operation gives `Ok` or the reason why not, and always ends.
///
/// Wherever a region is left empty, it is the one that the runner is connected to, or else the default.
class NetworkRunner final : public Component, public Singleton<NetworkRunner>, public RunnerEvents {
public:
    static constexpr int kTicksPerSecond = 60;
    static constexpr float kTickSeconds = Clock::kFixedStep;

    /// On a new object named "NetworkRunner", which survives scene loads.
    static NetworkRunner& Create();

    NetworkRunner();
    ~NetworkRunner() override;

    // Starting and ending. A refused request leaves the runner as it was: in the lobby, or not running.

    Operation<ShutdownReason> JoinLobby(const std::string& region = {});
    Operation<ShutdownReason> CreateRoom(const RoomOptions& options);
    Operation<ShutdownReason> JoinRoom(const std::string& name, const std::string& region = {});
    /// A room for one, on a relay inside this process.
    Operation<ShutdownReason> StartSinglePlayer(const std::string& name);

    /// Leaves at once: what came from templates is destroyed, and the scene's own objects are despawned but
    /// stay. When the relay has been told, or after 3 s, `shutDown` is raised and the runner's object
    /// destroyed.
    Operation<> Shutdown();

    /// From the first request until the connection fails or ends, or `Shutdown` is called.
    bool IsRunning() const { return connection && !leaving; }
    bool IsSinglePlayer() const { return singlePlayer; }
    /// Empty unless connected to a server.
    std::string Region() const;
    /// Seconds, to the relay and back; 0 until it is known.
    double RoundTripTime() const;

    // The room.

    bool IsInRoom() const { return Room() != nullptr; }
    /// None outside a room.
    const SessionInfo* Session() const;
    // Only the master client can; for anybody else these do nothing and give false.
    bool SetSessionProperty(const std::string& key, const std::string& value);
    bool SetOpen(bool open);
    bool SetVisible(bool visible);

    /// `kNoPlayer` outside a room.
    PlayerId LocalPlayer() const;
    /// In the order of joining.
    std::vector<PlayerId> Players() const;
    /// The player who has been in the room longest. It is also the scene authority.
    PlayerId MasterClient() const;
    bool IsMasterClient() const { return IsInRoom() && MasterClient() == LocalPlayer(); }

    /// Empty when the player has none, or it has been despawned.
    Ref<NetworkObject> PlayerObject(PlayerId player) const;
    Ref<NetworkObject> LocalPlayerObject() const { return PlayerObject(LocalPlayer()); }
    /// Makes one of the local player's personal objects stand for them on every peer.
    void SetPlayerObject(NetworkObject& object);

    /// Ticks since the room opened, by the relay's clock: the same on all peers, to within the unevenness of
    /// their lines. It moves on once a frame, and in single player it stops while the game is paused.
    int Tick() const;
    double SimulationTime() const { return static_cast<double>(Tick()) / kTicksPerSecond; }

    // Scenes and objects.

    /// Loads a scene for everyone, now and later, which ends every networked object. False at once if this is
    /// not the master client or a load is under way; otherwise whether the scene is up on this peer.
    Operation<bool> LoadScene(int buildIndex);
    bool IsSceneBusy() const;
    /// Takes up the networked objects of a scene that was not loaded through the runner, as `LoadScene` does
    /// by itself. Every peer has to do so before the master client does.
    void RegisterSceneObjects();

    /// Makes an object of one of the `NetworkTemplates` on every peer, with this one as its state authority.
    /// `beforeSpawned` runs here only, when properties can be written and before any `OnSpawned`. Empty
    /// outside a room, and on an error, which is logged.
    Ref<NetworkObject> Spawn(const Template& recipe, Vec3 position = {}, Quat rotation = kNoRotation,
                             PlayerId inputAuthority = kNoPlayer,
                             const std::function<void(NetworkObject&)>& beforeSpawned = {});

    /// Unreliably, to everyone else in the room. A packet beyond `protocol::kMaxVoiceBytes` is not sent.
    void SendVoice(ByteView packet);

private:
    using Request = std::optional<Operation<ShutdownReason>>;

    void OnCreate() override;
    void OnDestroy() override;
    void OnQuit() override;

    /// None unless the runner is in a room.
    RoomSession* Room() const;

    ShutdownReason Reach(const std::string& region);
    Operation<ShutdownReason> AskForRoom(const std::string& name, const std::string& region,
                                         const protocol::Message& request);
    void Receive();
    void Take(protocol::Message& message);
    void Take(const protocol::RoomList& list);
    void Take(const protocol::Refused& refused);
    void Take(const protocol::Welcome& welcome);
    void NoteAnswer();
    void Send();

    void DropConnection(ShutdownReason reason);
    void OnConnectionEnded(ShutdownReason reason);
    void Leave();
    void Finish();

    std::shared_ptr<RelayConnection> connection;
    std::unique_ptr<RoomSession> session;
    std::vector<SessionInfo> sessionList;
    Request lobbyRequest;
    Request roomRequest;
    double lastRequestAt = 0;
    Operation<> shutdown;
    ShutdownReason ending = ShutdownReason::Ok;
    bool singlePlayer = false;
    /// The server has answered a request on this connection.
    bool answered = false;
    bool inLobby = false;
    bool leaving = false;
    bool finished = false;
};

} // namespace drennholt
