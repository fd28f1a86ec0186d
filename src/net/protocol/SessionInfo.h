#pragma once

#include <map>
#include <string>
#include <string_view>

namespace drennholt {

using SessionProperties = std::map<std::string, std::string, std::less<>>;

/// A room, as the lobby lists it and as its players see it.
struct SessionInfo {
    std::string name;
    std::string region;
    SessionProperties properties;
    int playerCount = 0;
    int maxPlayers = 0;
    /// Others may join.
    bool isOpen = true;
    /// The lobby lists it.
    bool isVisible = true;

    /// Empty when there is no such property.
    std::string Property(std::string_view key) const;

    bool operator==(const SessionInfo&) const = default;
};

/// Not blank, not too long, and free of control characters.
bool IsValidRoomName(std::string_view name);
/// A few lower-case letters, digits and hyphens.
bool IsValidRegion(std::string_view code);
bool AreValidProperties(const SessionProperties& properties);

} // namespace drennholt
