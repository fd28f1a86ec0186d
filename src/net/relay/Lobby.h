#pragma once

#include "net/relay/RelayRoom.h"

#include <map>
#include <set>

namespace drennholt {

/// The rooms of one region, and the peers who are watching its list.
class Lobby {
public:
    Lobby(RelayOutlet& outlet, double longestGathering)
        : outlet(outlet), longestGathering(longestGathering) {}

    RelayRoom* Find(const std::string& name);
    RelayRoom& Open(const SessionInfo& info, double now);
    void Close(const RelayRoom& room);
    std::map<std::string, RelayRoom>& Rooms() { return rooms; }

    /// Sends the whole list. False if the peer is watching already.
    bool Watch(ConnectionId connection, double now);
    void Unwatch(ConnectionId connection) { std::erase(watchers, connection); }

    void NoteChange(const RelayRoom& room);
    /// Tells the watchers what has changed since the last time, but a room's row no more than once in
    /// `kRowInterval`: the rest waits, and only its latest goes.
    void Publish(double now);

    static constexpr double kRowInterval = 1;

    bool IsDeserted() const { return rooms.empty() && watchers.empty(); }

private:
    RelayOutlet& outlet;
    double longestGathering;
    std::map<std::string, RelayRoom> rooms;
    std::vector<ConnectionId> watchers;
    std::set<std::string> changed;
    /// Only these are ever unlisted: a private room's name is its key, and must not get out.
    std::set<std::string> listed;
    /// When each room's row last went out.
    std::map<std::string, double> sentAt;
};

} // namespace drennholt
