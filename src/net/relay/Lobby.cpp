/*
 * Keeps a region's rooms and tells its watchers how the list changes. Names gather in changed
 * until Publish turns them into rows, while listed holds what the watchers have been told of.
 */
#include "net/relay/Lobby.h"

#include <algorithm>

namespace drennholt {

using namespace protocol;

RelayRoom* Lobby::Find(const std::string& name) {
    const auto found = rooms.find(name);
    return found == rooms.end() ? nullptr : &found->second;
}

RelayRoom& Lobby::Open(const SessionInfo& info, double now) {
    return rooms.try_emplace(info.name, outlet, info, now, longestGathering).first->second;
}

void Lobby::Close(const RelayRoom& room) {
    // Copied, because erasing the room destroys the name that its info holds.
    const std::string name = room.Info().name;
    rooms.erase(name);
    sentAt.erase(name);
    if (listed.contains(name))
        changed.insert(name);
    else
        changed.erase(name);
}

bool Lobby::Watch(ConnectionId connection, double now) {
    if (std::ranges::count(watchers, connection) > 0)
        return false;
    // Publishing first brings listed up to date, without the names of closed or hidden rooms, so
    // at() finds every row below.
    Publish(now);
    watchers.push_back(connection);

    RoomList list;
    for (const std::string& name : listed)
        list.listed.push_back(rooms.at(name).Info());
    outlet.SendTo(connection, Delivery::Reliable, Encode(std::move(list)));
    return true;
}

void Lobby::NoteChange(const RelayRoom& room) {
    changed.insert(room.Info().name);
}

void Lobby::Publish(double now) {
    RoomList list;
    for (auto name = changed.begin(); name != changed.end();) {
        const RelayRoom* room = Find(*name);
        if (room && room->Info().isVisible) {
            // A first row counts as sent one interval before time zero, so it goes at once. After
            // a row at 10.0, a change at 10.25 stays in changed until 11.0.
            double& sent = sentAt.try_emplace(*name, -kRowInterval).first->second;
            if (now - sent < kRowInterval) {
                ++name;
                continue;
            }
            sent = now;
            listed.insert(*name);
            list.listed.push_back(room->Info());
        } else if (listed.erase(*name) > 0) {
            list.unlisted.push_back(*name);
        }
        name = changed.erase(name);
    }
    if (!watchers.empty() && (!list.listed.empty() || !list.unlisted.empty()))
        outlet.Send(watchers, Delivery::Reliable, Encode(std::move(list)));
}

} // namespace drennholt
