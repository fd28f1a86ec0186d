#pragma once

#include "engine/ui/Label.h"

namespace drennholt {

/// Opens the link under a click on a label's text in the player's browser.
class LinkHandler : public Component {
public:
    Ref<Label> textMeshPro;

    /// The point of the screen, in pixels from the top left.
    void OnPointerClick(Vec2 screenPoint) const;
};

} // namespace drennholt
