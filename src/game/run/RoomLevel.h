#pragma once

#include <string_view>

namespace drennholt {

/// The levels that the lab computer offers, in its order.
enum class RoomLevel { Level0, HabitableZone, LevelFun, Poolrooms, Level8, Level2 };

/// The level's id in contracts and analytics, such as "level_0"; empty for a value outside the six.
std::string_view GetCompanyContractLevelId(RoomLevel level);
/// The level's own name, such as "HabitableZone", as the portal and the sale report it; empty for a value
/// outside the six.
std::string_view RoomLevelName(RoomLevel level);

} // namespace drennholt
