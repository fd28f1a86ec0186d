#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace drennholt {

/// Opens the link under a click on a label's text in the player's browser. The clicks are those of a
/// button on its object, which catches the pointer over the whole label.
class LinkHandler : public Component {
public:
    Ref<Label> textMeshPro;

    /// The point of the screen, in pixels from the top left.
    void OnPointerClick(Vec2 screenPoint) const;

private:
    void OnCreate() override {
        if (Button* button = Object().Get<Button>())
            button->clickedAt.Connect(this, &LinkHandler::OnPointerClick);
    }
};

} // namespace drennholt
