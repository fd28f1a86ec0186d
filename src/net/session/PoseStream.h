#pragma once

#include "net/session/NetworkTransform.h"

#include <map>

namespace drennholt {

class RoomSession;

/// Streams the poses of what this peer is moving, all in one packet, and plays those of the others. Every
/// peer reports at the same moments of the room's time, and what moves beyond sight of every player's object
/// at only one moment in four.
class PoseStream {
public:
    explicit PoseStream(RoomSession& session) : session(session) {}

    /// Takes what has arrived and moves the copies. The room's time has gone on by `seconds`.
    void Play(std::span<const protocol::PosePacket> packets, double seconds);
    bool IsReportDue() const;
    void Send();

    /// The moment that is on show for what this player holds.
    double PlayTime(PlayerId holder) const;
    void Wake(NetworkTransform& transform) { awake.emplace_back(transform); }
    void ForgetPlayer(PlayerId player) { delays.erase(player); }

private:
    void Take(const protocol::PosePacket& packet, double arrival);
    void SendPackets(std::vector<protocol::PosePacket::Update> updates);
    void PutToSleep(bool (*isIdle)(const NetworkTransform&));
    /// Of the objects that stand for the players.
    std::vector<Vec3> PlayerPositions() const;

    RoomSession& session;
    /// Moving here, or with poses still to play.
    std::vector<Ref<NetworkTransform>> awake;
    std::map<PlayerId, PlayoutDelay> delays;
    double nextReport = 0;
    std::uint8_t sequence = 0;
};

} // namespace drennholt
