#pragma once

#include "engine/core/Log.h"
#include "net/session/PoseStream.h"
#include "net/session/RelayConnection.h"
#include "net/session/Replicator.h"
#include "net/session/RoomScene.h"

#include <deque>

namespace drennholt {

/// A runner's stay in one room: the players, and the reliable stream in both directions. It outlasts its own
/// end, so that game code may end it from anywhere; afterwards nothing more is sent or applied.
class RoomSession {
public:
    RoomSession(NetworkRunner& runner, std::shared_ptr<RelayConnection> connection,
                const protocol::Welcome& welcome);

    NetworkRunner& Runner() const { return runner; }
    const SessionInfo& Info() const { return info; }
    const std::vector<PlayerId>& Players() const { return players; }
    PlayerId LocalPlayer() const { return localPlayer; }
    bool IsMaster() const { return players.front() == localPlayer; }
    PlayerId PresentOrNone(PlayerId player) const;
    bool HasEnded() const { return !connection; }

    /// The room's time in this frame, in seconds.
    double Now() const { return now; }
    std::uint32_t Milliseconds() const { return static_cast<std::uint32_t>(std::llround(now * 1000)); }

    /// False unless this is the master client and the properties are valid.
    bool Change(protocol::ChangeRoom change);

    void Enqueue(protocol::Frame frame);
    /// Applies all that has arrived, up to a scene that has yet to load.
    void Receive(std::span<const protocol::PosePacket> packets);
    void Send();
    /// Sends what is posted and ends every object.
    void End();

    /// Adds to this frame's message, and returns the entry's place in it.
    std::size_t Post(protocol::Entry entry);
    protocol::Entry& Posted(std::size_t place) { return outgoing.at(place); }
    void Stream(const protocol::Message& message);

    /// Holds a hook back while more spawns and changes of hands follow, so that it sees them all.
    void Defer(Replica& replica, void (Replica::*hook)());

    /// The relay cannot tell whether a value or a call makes sense to the game. One that does not is passed
    /// over.
    template <class Action>
    static void IgnoringForgery(Action&& action) {
        try {
            action();
        } catch (const ProtocolError& error) {
            LogWarning("Network: ignored {}.", error.what());
        }
    }

    Replicator replicator{*this};
    PoseStream poses{*this};
    RoomScene scene{*this};

private:
    void Apply(const protocol::Entry& entry);
    void Take(const protocol::Spawn& spawn) { replicator.Take(spawn); }
    void Take(const protocol::LoadScene& load) { scene.BeginLoad(load.buildIndex); }
    void Take(const protocol::ScenePopulated& /*populated*/) { scene.DropUnclaimed(); }
    void Take(const protocol::ChangeRoom& change);
    void Take(const protocol::PlayerJoined& joined);
    void Take(const protocol::PlayerLeft& left);

    void DeferNews(PlayerId player, Signal<PlayerId>& signal, void (NetworkBehaviour::*hook)(PlayerId));
    void RunDeferred();
    void SendPosted();

    NetworkRunner& runner;
    std::shared_ptr<RelayConnection> connection;
    SessionInfo info;
    /// Never without the local player.
    std::vector<PlayerId> players;
    PlayerId localPlayer;
    double openedAt;
    double now = 0;

    std::deque<protocol::Entry> incoming;
    std::vector<protocol::Entry> outgoing;
    std::vector<std::function<void()>> deferred;
};

} // namespace drennholt
