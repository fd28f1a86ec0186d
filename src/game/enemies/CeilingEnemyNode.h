#pragma once

#include "engine/scene/Component.h"

namespace drennholt {

/// A spot under a ceiling where a ceiling hider may cling, on an object tagged "EnemyHideCeilling". It only
/// remembers whether a hider has reserved it. Each peer keeps its own flag, and only the hiders that the
/// peer holds read or write it.
class CeilingEnemyNode : public Component {
public:
    void SetOccupied(bool value) { occupied = value; }

    bool occupied = false;
};

} // namespace drennholt
