#pragma once

#include "engine/ui/Label.h"

namespace drennholt {

/// One room in the lobby's list. The lobby fills it, and knows it by the text of `roomName`.
struct RoomObjectInfo : Component {
    Ref<Label> roomName;
    Ref<Label> creatorName;
    Ref<Label> playersInRoom;
    Ref<Label> roomCountry;
    Ref<Label> roomStatus;
};

} // namespace drennholt
