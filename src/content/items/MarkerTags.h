#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/SceneObject.h"

#include <vector>

namespace drennholt {

/// Keeps the markers of a heap of things readable. Of tags that would cover each other, only the one nearest
/// the crosshair shows, so the player reads the rest by looking at them. A tag gives way to the HUD too.
class MarkerTags : public Component {
public:
    /// Where they are shown, tags leave these clear: the hot bar and the buttons that a thumb needs.
    std::vector<Ref<SceneObject>> keepClear;

private:
    void OnLateFrame() override;
    std::vector<Rect> ClearAreas() const;
};

} // namespace drennholt
