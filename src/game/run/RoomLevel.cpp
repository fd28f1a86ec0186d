/*
 * Maps each level to its contract id and its plain name through two switches, whose views point at
 * string literals and so never dangle.
 */
#include "game/run/RoomLevel.h"

namespace drennholt {

std::string_view GetCompanyContractLevelId(RoomLevel level) {
    switch (level) {
    case RoomLevel::Level0: return "level_0";
    case RoomLevel::HabitableZone: return "habitable";
    case RoomLevel::LevelFun: return "level_fun";
    case RoomLevel::Poolrooms: return "poolrooms";
    case RoomLevel::Level8: return "level_8";
    case RoomLevel::Level2: return "level_2";
    }
    // Reached only by a value that matches no enumerator. Without a default label, compilers can
    // warn about an unhandled new level.
    return {};
}

std::string_view RoomLevelName(RoomLevel level) {
    switch (level) {
    case RoomLevel::Level0: return "Level0";
    case RoomLevel::HabitableZone: return "HabitableZone";
    case RoomLevel::LevelFun: return "LevelFun";
    case RoomLevel::Poolrooms: return "Poolrooms";
    case RoomLevel::Level8: return "Level8";
    case RoomLevel::Level2: return "Level2";
    }
    return {};
}

} // namespace drennholt
