#pragma once

#include "net/relay/RelayOutlet.h"

#include <deque>
#include <optional>

namespace drennholt {

struct RoomMember {
    /// A call to the state authority that this member has been sent and has not yet counted as handled.
    struct PendingCall {
        std::uint32_t number;
        double sentAt;
        int redirections;
        protocol::Call call;
    };

    ConnectionId connection;
    PlayerId player;

    NetworkId playerObject;
    std::uint32_t lastSerial = 0;
    std::size_t liveSpawns = 0;
    /// While it has yet to see a scene load, what it spawns belongs to a scene that is gone.
    int unseenScenes = 0;

    std::uint32_t callsSent = 0;
    /// Bounded by how fast anyone may call, and by how long this member may leave a call unanswered.
    std::deque<PendingCall> pendingCalls;

    Bytes outgoing;
    std::size_t outgoingEntries = 0;

    /// Streamed to this member, and waiting for the rest of its moment with what it is told meanwhile.
    std::vector<Bytes> gathered;
    double gatheringSince = 0;
    /// When this member last streamed poses.
    std::optional<double> streamedAt;
};

/// The players of a room in the order of joining, and what is about to be sent to each.
class RoomMembers {
public:
    /// See `RelaySettings::longestGathering`.
    RoomMembers(RelayOutlet& outlet, double longestGathering)
        : outlet(outlet), longestGathering(longestGathering) {}

    /// This and `Remove` invalidate references to members.
    RoomMember& Add(ConnectionId connection);
    RoomMember Remove(PlayerId player);

    std::span<RoomMember> All() { return members; }
    RoomMember* Find(PlayerId player);
    /// The room must not be empty.
    RoomMember& Master() { return members.front(); }

    // What is told between two flushes arrives as one message. A member for whom poses are gathering gets it
    // with them.
    void Tell(RoomMember& member, const protocol::Entry& entry);
    void TellOthers(PlayerId except, const protocol::Entry& entry);
    void TellAll(const protocol::Entry& entry) { TellOthers(kNoPlayer, entry); }
    void Flush();

    /// At once, and unreliably.
    void StreamToOthers(PlayerId except, ByteView message);
    /// Unreliably, each member's once the others who stream have been heard from for this moment, or once it
    /// has waited as long as it may.
    void GatherForOthers(PlayerId except, ByteView message, double now);
    void SendGathered(double now);

    /// Sends a call to an object's holder, and keeps it until that one has counted it.
    void Entrust(RoomMember& holder, protocol::Call call, double now, int redirections = 0);
    static void Settle(RoomMember& holder, std::uint32_t callsHandled);
    /// Sends the uncounted calls to one object again, in their order, to its new holder.
    void Redirect(NetworkId object, RoomMember& from, RoomMember& to, double now);

private:
    void Flush(RoomMember& member);
    void SendOutgoing(RoomMember& member);
    bool IsMomentComplete(const RoomMember& member, double now) const;
    void SendGathered(RoomMember& member);

    RelayOutlet& outlet;
    double longestGathering;
    std::vector<RoomMember> members;
    PlayerId lastPlayer = 0;
};

} // namespace drennholt
