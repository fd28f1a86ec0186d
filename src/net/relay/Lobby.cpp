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
    const std::string name = room.Info().name;
    rooms.erase(name);
    if (listed.contains(name))
        changed.insert(name);
    else
        changed.erase(name);
}

bool Lobby::Watch(ConnectionId connection) {
    if (std::ranges::count(watchers, connection) > 0)
        return false;
    Publish();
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

void Lobby::Publish() {
    RoomList list;
    for (const std::string& name : std::exchange(changed, {})) {
        if (const RelayRoom* room = Find(name); room && room->Info().isVisible) {
            listed.insert(name);
            list.listed.push_back(room->Info());
        } else if (listed.erase(name) > 0) {
            list.unlisted.push_back(name);
        }
    }
    if (!watchers.empty() && (!list.listed.empty() || !list.unlisted.empty()))
        outlet.Send(watchers, Delivery::Reliable, Encode(std::move(list)));
}

} // namespace drennholt
