#pragma once

#include "engine/render/Display.h"
#include "engine/ui/PointerRouter.h"

#include <vector>

namespace drennholt {

class KeyShortcut;

/// The service that draws a device's canvases and brings pointers to them. The first canvas starts it.
class Interface : public Referable {
public:
    Interface();

    /// The topmost widget that catches a pointer at a point of the screen.
    static Widget* WidgetAt(Vec2 point);
    /// Whether a click could reach the object now: the topmost widget of the screens that catches a pointer
    /// at its middle is on or below it. An object that the player's scheme hides is taken at the middle of
    /// the nearest object above it that is shown, and there nothing of another part of the screens may catch.
    static bool IsReachable(const SceneObject& object);
    /// What was under the free mouse when the screen was last drawn.
    const Widget* Hovered() const { return hovered.Get(); }

    /// A pointer is going down on this widget, or on none.
    Signal<const Widget*> pressed;

    /// From then on, until it is destroyed, its key clicks its button when that is reachable.
    void AddShortcut(KeyShortcut& shortcut);

private:
    void RouteKeys();
    void Route(const PointerEvent& event);
    void DrawScreen(DrawList& list);
    static void DrawWorld(std::vector<PlacedDrawList>& lists);

    PointerRouter router;
    Ref<Widget> hovered;
    std::vector<Ref<KeyShortcut>> shortcuts;
};

} // namespace drennholt
