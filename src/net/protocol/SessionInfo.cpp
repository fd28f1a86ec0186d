#include "net/protocol/SessionInfo.h"

#include "engine/core/Text.h"
#include "net/protocol/Limits.h"

#include <algorithm>

namespace drennholt {

std::string SessionInfo::Property(std::string_view key) const {
    const auto found = properties.find(key);
    return found == properties.end() ? std::string() : found->second;
}

bool IsValidRoomName(std::string_view name) {
    const auto isControl = [](char32_t character) { return ClassOf(character) == CharacterClass::Control; };
    return name.size() <= protocol::kMaxRoomNameBytes && IsValidUtf8(name) && !IsBlank(name) &&
           std::ranges::none_of(DecodeUtf8(name), isControl);
}

bool IsValidRegion(std::string_view code) {
    return !code.empty() && code.size() <= protocol::kMaxRegionBytes &&
           code.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string_view::npos;
}

bool AreValidProperties(const SessionProperties& properties) {
    std::size_t bytes = 0;
    for (const auto& [key, value] : properties) {
        if (!IsValidUtf8(key) || !IsValidUtf8(value))
            return false;
        bytes += key.size() + value.size();
    }
    return properties.size() <= protocol::kMaxRoomProperties && bytes <= protocol::kMaxRoomPropertyBytes;
}

} // namespace drennholt
