#include "engine/ui/HudMarker.h"

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/scene/Device.h"

namespace drennholt {

void HudMarker::Arrange(LayoutBox& box) {
    const Vec2 point = box.area.ToLocal(*ScreenPoint());
    box.content = {point, point};
}

std::optional<Vec2> HudMarker::ScreenPoint() const {
    const Camera* camera = Camera::Main();
    if (!camera)
        return std::nullopt;
    const Vec3 seen = camera->WorldToScreen(Object().Position() + offset);
    const bool ahead = seen.z > 0;
    if (!edgeMargin)
        return ahead ? std::optional(Vec2(seen)) : std::nullopt;

    const Vec2 center = Service<Display>().Size() / 2.0f;
    const Vec2 away = ahead ? Vec2(seen) - center : center - Vec2(seen);
    const Vec2 room = center - *edgeMargin * Scale();
    const float overshoot = std::max(std::abs(away.x) / room.x, std::abs(away.y) / room.y);
    if (ahead && overshoot <= 1)
        return seen;
    return center + (overshoot > 0 ? away / overshoot : Vec2(0, room.y));
}

} // namespace drennholt
