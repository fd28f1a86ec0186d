/*
 * Lays out a canvas from its root area and answers where one of its objects is, on the surface or
 * on the screen. `Locate` and `ScreenBounds` do a whole layout for each call, so keep the result
 * rather than ask repeatedly.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/Device.h"
#include "engine/ui/Interface.h"

namespace drennholt {

LayoutBox Canvas::LayOut() const {
    LayoutBox root(Object());
    root.Place(RootArea());
    return root;
}

Area Canvas::AreaOf(Vec2 size, float scale) {
    // The matrix is given by columns and turns y over. With a size of 800 by 600 and a scale of 2,
    // local (0, 0) lands on (0, 1200) and (0, 600) on (0, 0).
    return {.size = size, .toSurface = {{scale, 0, 0}, {0, -scale, 0}, {0, size.y * scale, 1}}};
}

void Canvas::OnCreate() {
    Service<Interface>();
}

std::optional<Area> Locate(const SceneObject& object) {
    const Canvas* canvas = object.GetInParents<Canvas>();
    if (!canvas || !canvas->IsLive())
        return std::nullopt;
    const LayoutBox root = canvas->LayOut();
    const LayoutBox* box = root.Find(object);
    return box ? std::optional(box->area) : std::nullopt;
}

std::optional<Rect> ScreenBounds(const SceneObject& object) {
    const std::optional<Area> area = Locate(object);
    if (!area)
        return std::nullopt;
    const Canvas& canvas = *object.GetInParents<Canvas>();
    const Rect bounds = area->SurfaceBounds(area->LocalRect());
    const Vec2 corner = canvas.SurfaceToScreen(bounds.min);
    const Vec2 opposite = canvas.SurfaceToScreen(bounds.max);
    // Sorted again, since a canvas may turn the surface over on its way to the screen.
    return Rect{glm::min(corner, opposite), glm::max(corner, opposite)};
}

} // namespace drennholt
