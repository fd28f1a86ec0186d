#pragma once

#include "engine/render/Display.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/ScreenCanvas.h"
#include "support/Gestures.h"

namespace drennholt {

inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.min.x << ", " << rect.min.y << ") to (" << rect.max.x << ", " << rect.max.y << ")";
}

/// A test with one screen canvas, on which a unit is a pixel until the display is resized.
class CanvasTest : public DeviceTest {
protected:
    CanvasTest() { canvas.Add<ScreenCanvas>(); }

    /// Measured like the screen, from the top left.
    static Placement Box(float left, float top, float width, float height) {
        return Placement::At(anchor::kTopLeft, {left, -top}, {width, height});
    }

    template <class T, class... Args>
    static T& Add(SceneObject& parent, const Placement& placement, Args&&... args) {
        return AddRect(parent, "Widget", placement).Add<T>(std::forward<Args>(args)...);
    }

    /// In whole pixels.
    static Rect BoundsOf(const SceneObject& object) {
        const Rect bounds = ScreenBounds(object).value();
        return {glm::round(bounds.min), glm::round(bounds.max)};
    }

    static void Resize(int width, int height) {
        Service<Display>().width = width;
        Service<Display>().height = height;
    }

    static DrawList Draw() {
        DrawList list;
        Service<Display>().drawScreen(list);
        return list;
    }

    /// The rectangle around all that is drawn.
    static Rect Extent(const DrawList& list) {
        Rect extent{Vec2(kInfinity), Vec2(-kInfinity)};
        for (const DrawList::Vertex& vertex : list.Vertices())
            extent = {glm::min(extent.min, vertex.position), glm::max(extent.max, vertex.position)};
        return extent;
    }

    SceneObject& canvas = World().Create("Canvas");
};

} // namespace drennholt
