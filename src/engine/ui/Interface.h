#pragma once

#include "engine/render/Display.h"
#include "engine/ui/PointerRouter.h"

#include <vector>

namespace drennholt {

/// The service that draws a device's canvases and brings pointers to them. The first canvas starts it.
class Interface : public Referable {
public:
    Interface();

    /// The topmost widget that catches a pointer at a point of the screen.
    static Widget* WidgetAt(Vec2 point);
    /// What was under the free mouse when the screen was last drawn.
    const Widget* Hovered() const { return hovered.Get(); }

    /// A pointer is going down on this widget, or on none.
    Signal<const Widget*> pressed;

private:
    void Route(const PointerEvent& event);
    void DrawScreen(DrawList& list);
    static void DrawWorld(std::vector<PlacedDrawList>& lists);

    PointerRouter router;
    Ref<Widget> hovered;
};

} // namespace drennholt
