/*
 * Turns a transport's events into the life of peers, lobbies and rooms. Received charges a message
 * against its sender's allowance, decodes it and dispatches it to a Take overload; a ProtocolError
 * thrown on the way drops the sender. Advance sets the clock that all other calls read, and runs
 * the periodic work. A peer moves from hello to lobby to room, and its region and room pointer
 * record how far it has come. Drop and Forget destroy the Peer, so no reference to it may be used
 * afterwards.
 */
#include "net/relay/Relay.h"

#include "net/relay/FloodError.h"

#include <algorithm>

namespace drennholt {

using namespace protocol;

namespace {

/// Seconds between two rounds of room lists and time limits.
constexpr double kRoundInterval = 0.25;
constexpr double kHelloTimeLimit = 10;

// Many times what the busiest honest peer needs. The burst covers all that piles up behind a lost
// packet.
constexpr double kBytesPerSecond = 128 << 10;
// A spent allowance is full again after four seconds of silence.
constexpr double kBurstBytes = 512 << 10;
// Work that does not show in a message's length, priced in bytes.
constexpr std::size_t kMessageCost = 64;
constexpr std::size_t kEntryCost = 16;
/// What makes another peer answer costs more than the answer does, or a flood would get that peer dropped.
constexpr std::size_t kDemandCost = 512;
/// A change of a room's row goes to everyone looking at the list, so a master may make only so many. An
/// honest one makes a few in a whole game.
constexpr double kRowChangesPerSecond = 0.5;
// A master may make 16 changes at once, then one every two seconds.
constexpr double kRowChangeBurst = 16;

// A call is cheap only if the object's holder sends it to everyone. A call from anybody else, a
// call that goes to the holder, or a request for authority costs 512 bytes instead of 16.
std::size_t CostOf(const Entry& entry) {
    const auto* call = std::get_if<Call>(&entry);
    const bool isDemand = call ? call->from != From::StateAuthority || call->to != To::All
                               : std::holds_alternative<RequestAuthority>(entry);
    return isDemand ? kDemandCost : kEntryCost;
}

} // namespace

Relay::Relay(RelayOutlet& outlet, const RelaySettings& settings) : outlet(outlet), settings(settings) {}

void Relay::Connected(ConnectionId connection) {
    // Both allowances start full. Forget removes the entry, so a connection number that the
    // transport uses again starts afresh.
    peers.emplace(connection, Peer{connection, now, kBurstBytes, now, kRowChangeBurst, now});
}

void Relay::Received(ConnectionId connection, ByteView bytes) {
    const auto found = peers.find(connection);
    // Messages may still arrive from a peer that has been dropped; they are ignored.
    if (found == peers.end())
        return;
    // FloodError derives from ProtocolError, so its handler has to come first, or a flood would be
    // reported as a bad message.
    try {
        Require(bytes.size() <= kMaxBytesFromPeer, "a message that is too long");
        // Charged before decoding, so that a message costs its sender something even if it turns
        // out malformed.
        Charge(found->second, kMessageCost + bytes.size());
        Dispatch(found->second, Decode(bytes), bytes);
    } catch (const FloodError& error) {
        Drop(connection, ShutdownReason::Flooding, error.what());
    } catch (const ProtocolError& error) {
        Drop(connection, ShutdownReason::BadMessage, error.what());
    }
}

void Relay::Disconnected(ConnectionId connection) {
    // Forget takes the peer out of the map without looking whether it is there, so the check
    // belongs here.
    if (peers.contains(connection))
        Forget(connection, false);
}

void Relay::Advance(double time) {
    now = time;
    if (settings.longestGathering > 0)
        for (auto& [region, lobby] : lobbies)
            for (auto& [name, room] : lobby.Rooms())
                room.SendGathered(now);
    if (now < nextRound)
        return;
    // Counted from now and not from the round that was due, so a late call is not followed by a
    // burst of rounds.
    nextRound = now + kRoundInterval;

    // Before publishing, so that rooms emptied by these drops leave the lists in the same round.
    DropLaggards();
    for (auto& [region, lobby] : lobbies)
        lobby.Publish(now);
    // A lobby with a room in it is never deserted, so the room pointers that peers hold stay
    // valid.
    std::erase_if(lobbies, [](const auto& entry) { return entry.second.IsDeserted(); });
}

void Relay::Dispatch(Peer& peer, Message message, ByteView bytes) {
    // Handled apart from the others because the room can pass the original bytes on without
    // encoding them again.
    if (auto* poses = std::get_if<PosePacket>(&message)) {
        Require(peer.room, "poses from outside a room");
        peer.room->Forward(peer.player, std::move(*poses), bytes, now);
        return;
    }
    // What a peer may send is decided by which Take overloads exist: a message type without one is
    // refused here, at run time, and not by the compiler.
    const auto take = [&](auto& request) {
        if constexpr (requires { this->Take(peer, request); })
            Take(peer, request);
        else
            throw ProtocolError("a message that only the relay may send");
    };
    std::visit(take, message);
}

void Relay::Take(Peer& peer, Hello& hello) {
    // Dropped directly and not by an exception, which would count as a bad message and so as
    // cheating.
    if (hello.version != kVersion) {
        Drop(peer.connection, ShutdownReason::IncompatibleVersion, "another protocol version");
        return;
    }
    Require(peer.region.empty(), "a second hello");
    Require(IsValidRegion(hello.region), "a region code that is none");
    peer.region = std::move(hello.region);
}

void Relay::Take(Peer& peer, EnterLobby& /*enter*/) {
    Require(LobbyOfVisitor(peer).Watch(peer.connection, now), "entering the lobby twice");
}

void Relay::Take(Peer& peer, CreateRoom& create) {
    Lobby& lobby = LobbyOfVisitor(peer);
    // Things that can go wrong for an honest player are refused and leave the connection open; a
    // failed Require ends it.
    if (!IsValidRoomName(create.name))
        return Refuse(peer, ShutdownReason::InvalidName);
    if (lobby.Find(create.name))
        return Refuse(peer, ShutdownReason::RoomNameInUse);
    if (roomCount >= settings.maxRooms)
        return Refuse(peer, ShutdownReason::ServerFull);

    RelayRoom& room = lobby.Open({.name = std::move(create.name),
                                  .region = peer.region,
                                  .properties = std::move(create.properties),
                                  .maxPlayers = settings.maxPlayers,
                                  .isVisible = create.isVisible},
                                 now);
    ++roomCount;
    // Admitted before the signal, so that listeners see the room with its first player in it.
    Admit(peer, room);
    roomOpened(room.Info());
}

void Relay::Take(Peer& peer, JoinRoom& join) {
    RelayRoom* room = LobbyOfVisitor(peer).Find(join.name);
    if (!room)
        return Refuse(peer, ShutdownReason::RoomNotFound);
    if (!room->Info().isOpen)
        return Refuse(peer, ShutdownReason::RoomClosed);
    if (room->Info().playerCount >= room->Info().maxPlayers)
        return Refuse(peer, ShutdownReason::RoomFull);
    Admit(peer, *room);
}

void Relay::Take(Peer& peer, Frame& frame) {
    Require(peer.room, "a frame from outside a room");
    for (const Entry& entry : frame.entries) {
        // The whole frame is paid for before the room sees it, so a frame that exceeds the
        // allowance changes nothing.
        Charge(peer, CostOf(entry));
        if (std::holds_alternative<ChangeRoom>(entry))
            ChargeRowChange(peer);
    }
    if (peer.room->Apply(peer.player, std::move(frame), now))
        lobbies.at(peer.region).NoteChange(*peer.room);
}

void Relay::Take(Peer& peer, Ping& ping) {
    outlet.SendTo(peer.connection, Delivery::Unreliable, Encode(Pong{ping.sentAt, now}));
}

void Relay::Take(Peer& peer, Voice& voice) {
    Require(peer.room, "voice from outside a room");
    peer.room->Forward(peer.player, std::move(voice));
}

void Relay::Charge(Peer& peer, std::size_t bytes) const {
    // The exchange reads the old time and stamps the new one. A quarter of a second earns 32768
    // bytes; further messages before the next Advance earn nothing.
    const double earned = (now - std::exchange(peer.allowanceAt, now)) * kBytesPerSecond;
    // The cap comes before the deduction, so a long silence never saves up more than one burst.
    peer.allowance = std::min(peer.allowance + earned, kBurstBytes) - static_cast<double>(bytes);
    RequireModeration(peer.allowance >= 0 || !settings.limitsRate, "too much in too short a time");
}

void Relay::ChargeRowChange(Peer& peer) const {
    const double earned = (now - std::exchange(peer.rowChangesAt, now)) * kRowChangesPerSecond;
    peer.rowChanges = std::min(peer.rowChanges + earned, kRowChangeBurst) - 1;
    RequireModeration(peer.rowChanges >= 0 || !settings.limitsRate, "changing its room too often");
}

Lobby& Relay::LobbyOfVisitor(const Peer& peer) {
    Require(!peer.region.empty(), "a request without a hello");
    Require(!peer.room, "a request for the lobby from inside a room");
    // Creates the region's lobby on first use. If nobody stays in it, a later round removes it.
    return lobbies.try_emplace(peer.region, outlet, settings.longestGathering).first->second;
}

void Relay::Admit(Peer& peer, RelayRoom& room) {
    Lobby& lobby = lobbies.at(peer.region);
    // A peer inside a room gets no more list updates.
    lobby.Unwatch(peer.connection);
    peer.room = &room;
    peer.player = room.Admit(peer.connection, now);
    lobby.NoteChange(room);
}

void Relay::Refuse(const Peer& peer, ShutdownReason reason) {
    outlet.SendTo(peer.connection, Delivery::Reliable, Encode(Refused{reason}));
}

void Relay::Drop(ConnectionId connection, ShutdownReason reason, std::string_view offence) {
    // Listeners hear of it while the peer is still known. The outlet comes last, as it expects a
    // connection that the relay has already forgotten.
    dropped(connection, offence);
    Forget(connection, reason == ShutdownReason::BadMessage || reason == ShutdownReason::Flooding);
    outlet.Drop(connection, reason);
}

void Relay::Forget(ConnectionId connection, bool cheated) {
    // Moved out of the map first; the local copy serves the rest of the clean-up.
    const Peer peer = std::move(peers.extract(connection).mapped());
    // Finds nothing for a peer that never said hello, since no lobby is made for an empty region.
    const auto found = lobbies.find(peer.region);
    if (found == lobbies.end())
        return;
    Lobby& lobby = found->second;
    lobby.Unwatch(connection);
    if (!peer.room)
        return;

    peer.room->Remove(peer.player, cheated, now);
    lobby.NoteChange(*peer.room);
    if (peer.room->Info().playerCount == 0) {
        // Signalled before Close, which destroys the room and its info.
        roomClosed(peer.room->Info());
        lobby.Close(*peer.room);
        --roomCount;
    }
}

void Relay::DropLaggards() {
    // Collected first, because Drop removes peers, and perhaps rooms, from the containers being
    // walked.
    std::vector<ConnectionId> laggards;
    // A peer without a region is in no room, so the loops cannot both name it and none is dropped
    // twice.
    for (const auto& [connection, peer] : peers)
        if (peer.region.empty() && now - peer.connectedAt > kHelloTimeLimit)
            laggards.push_back(connection);
    for (auto& [region, lobby] : lobbies)
        for (auto& [name, room] : lobby.Rooms())
            if (const auto stalled = room.FindStalled(now))
                laggards.push_back(*stalled);

    for (const ConnectionId connection : laggards)
        Drop(connection, ShutdownReason::ConnectionLost, "no answer");
}

} // namespace drennholt
