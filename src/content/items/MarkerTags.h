#pragma once

#include "engine/scene/Component.h"

namespace drennholt {

/// Keeps the markers of a heap of things readable. Of tags that would cover each other, only the one nearest
/// the crosshair shows, so the player reads the rest by looking at them.
class MarkerTags : public Component {
    void OnLateFrame() override;
};

} // namespace drennholt
