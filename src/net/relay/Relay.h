#pragma once

#include "engine/core/Signal.h"
#include "net/relay/Lobby.h"

#include <map>
#include <unordered_map>

namespace drennholt {

struct RelaySettings {
    /// In a room; at most `protocol::kMaxPlayersPerRoom`.
    int maxPlayers = 4;
    /// In all regions together; at most `protocol::kMaxListLength`.
    std::size_t maxRooms = 2048;
    /// Off only where the one peer is the process itself.
    bool limitsRate = true;
    /// Seconds that what is streamed to a player may wait for the rest of its moment: the poses of everyone
    /// else who is streaming, sent at the same moment of the room's time. Together they take one datagram
    /// where they would take one each. None where nobody counts datagrams.
    double longestGathering = 0;
};

/// The middle of every session: lobbies and rooms for any number of regions. It knows nothing of the game,
/// and has neither sockets nor a clock: a transport tells it what happens.
class Relay {
public:
    explicit Relay(RelayOutlet& outlet, const RelaySettings& settings = {});

    void Connected(ConnectionId connection);
    /// Whatever is wrong with the message costs its sender the connection, and goes no further.
    void Received(ConnectionId connection, ByteView bytes);
    /// Does nothing for a connection that the relay has dropped.
    void Disconnected(ConnectionId connection);

    /// Sets the relay's time, in seconds, and does what has fallen due.
    void Advance(double time);

    std::size_t RoomCount() const { return roomCount; }

    Signal<const SessionInfo&> roomOpened;
    Signal<const SessionInfo&> roomClosed;
    /// With what the peer did.
    Signal<ConnectionId, std::string_view> dropped;

private:
    struct Peer {
        ConnectionId connection;
        double connectedAt;
        /// What it may still send, in bytes, as of `allowanceAt`.
        double allowance;
        double allowanceAt;
        /// Changes of its room's row that it may still make, as of `rowChangesAt`.
        double rowChanges;
        double rowChangesAt;
        /// Empty until it has said hello.
        std::string region;
        RelayRoom* room = nullptr;
        PlayerId player = kNoPlayer;
    };

    void Dispatch(Peer& peer, protocol::Message message, ByteView bytes);
    void Take(Peer& peer, protocol::Hello& hello);
    void Take(Peer& peer, protocol::EnterLobby& enter);
    void Take(Peer& peer, protocol::CreateRoom& create);
    void Take(Peer& peer, protocol::JoinRoom& join);
    void Take(Peer& peer, protocol::Frame& frame);
    void Take(Peer& peer, protocol::Ping& ping);
    void Take(Peer& peer, protocol::Voice& voice);

    void Charge(Peer& peer, std::size_t bytes) const;
    void ChargeRowChange(Peer& peer) const;
    /// For a peer that has said hello and is in no room.
    Lobby& LobbyOfVisitor(const Peer& peer);
    void Admit(Peer& peer, RelayRoom& room);
    void Refuse(const Peer& peer, ShutdownReason reason);
    void Drop(ConnectionId connection, ShutdownReason reason, std::string_view offence);
    void Forget(ConnectionId connection, bool cheated);
    void DropLaggards();

    RelayOutlet& outlet;
    RelaySettings settings;
    std::unordered_map<ConnectionId, Peer> peers;
    std::map<std::string, Lobby> lobbies;
    std::size_t roomCount = 0;
    double now = 0;
    double nextRound = 0;
};

} // namespace drennholt
