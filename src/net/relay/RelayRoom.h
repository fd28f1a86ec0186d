#pragma once

#include "net/relay/RoomMembers.h"

#include <map>
#include <optional>

namespace drennholt {

/// One room at the relay: it puts its players' frames in one order, decides who holds each object, and keeps
/// the latest state for whoever joins later.
///
/// A peer always knows what it holds, since it loses an object only by yielding it. So acting on another's
/// object is forgery, while acting on one that is gone is an honest race, and is passed over.
class RelayRoom {
public:
    /// See `RelaySettings::longestGathering`.
    RelayRoom(RelayOutlet& outlet, SessionInfo info, double now, double longestGathering = 0);

    const SessionInfo& Info() const { return info; }

    PlayerId Admit(ConnectionId connection, double now);
    /// What a cheat has spawned goes with them, where an honest player's passes to the master client.
    void Remove(PlayerId player, bool cheated, double now);

    /// True if the room's description has changed. Throws `ProtocolError`: then the sender has to be removed.
    bool Apply(PlayerId sender, protocol::Frame frame, double now);
    /// `encoded` is the packet as it came.
    void Forward(PlayerId sender, protocol::PosePacket packet, ByteView encoded, double now);
    /// At once: a voice has a rhythm of its own, and its jitter buffer waits enough already.
    void Forward(PlayerId sender, protocol::Voice voice);
    /// What has waited for the rest of its moment as long as it may.
    void SendGathered(double now) { members.SendGathered(now); }

    /// Somebody who has left a call unanswered for longer than any load takes.
    std::optional<ConnectionId> FindStalled(double now);

private:
    struct Object {
        protocol::Spawn state;
        std::uint64_t birth;
        bool isPlayerObject = false;
        /// Who has asked for it, first come first. The holder has been asked whenever anyone is here.
        std::vector<PlayerId> waiting;
    };

    void Take(RoomMember& sender, protocol::Spawn& spawn);
    void Take(RoomMember& sender, protocol::Despawn& despawn);
    void Take(RoomMember& sender, protocol::Write& write);
    void Take(RoomMember& sender, protocol::Call& call);
    void Take(RoomMember& sender, protocol::CallsHandled& handled);
    void Take(RoomMember& sender, protocol::Place& place);
    void Take(RoomMember& sender, protocol::RequestAuthority& request);
    void Take(RoomMember& sender, protocol::Yield& yield);
    void Take(RoomMember& sender, protocol::AssignInput& assign);
    void Take(RoomMember& sender, protocol::SetPlayerObject& set);
    void Take(RoomMember& sender, protocol::ChangeRoom& change);
    void Take(RoomMember& sender, protocol::LoadScene& load);
    void Take(RoomMember& sender, protocol::SceneSeen& seen);
    void Take(RoomMember& sender, protocol::ScenePopulated& populated);

    Object* Find(NetworkId id);
    /// None when the object is gone. Throws when it is somebody else's.
    Object* FindHeldBy(const RoomMember& sender, NetworkId id);
    void RequireMaster(const RoomMember& sender);
    PlayerId PresentOrNone(PlayerId player);

    void Erase(NetworkId id);
    void HandOver(Object& object);
    void TellEverything(RoomMember& newcomer);

    RelayOutlet& outlet;
    SessionInfo info;
    RoomMembers members;
    std::map<NetworkId, Object> objects;
    std::uint64_t births = 0;
    std::optional<int> scene;
    bool scenePopulated = false;
    double openedAt;
    /// Of the frame being applied.
    double receivedAt = 0;
    bool infoChanged = false;
};

} // namespace drennholt
