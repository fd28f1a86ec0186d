#pragma once

#include "engine/scene/Layer.h"

namespace drennholt {

constexpr Layer GameLayer(int index) {
    return static_cast<Layer>(static_cast<int>(Layer::FirstFree) + index);
}

inline constexpr Layer kPlayerLayer = GameLayer(0);
inline constexpr Layer kEnemyLayer = GameLayer(1);
/// What one press works.
inline constexpr Layer kInteractionLayer = GameLayer(2);
/// What needs the press to be held.
inline constexpr Layer kDelayInteractionLayer = GameLayer(3);

} // namespace drennholt
