#pragma once

#include "engine/dungeon/RoomKind.h"

namespace drennholt {

/// The boxes of a passage between two doorways, in order: straight, round one corner or round two. None if
/// the two cannot be joined so within `longest`, with `wall` left between a corner and either room.
std::vector<GridBox> LoopPassage(const Doorway& from, const Doorway& to, int wall, int longest);

} // namespace drennholt
