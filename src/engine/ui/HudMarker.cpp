/*
 * Pins a marker's children to the place on the screen where a point of the world appears. `Where`
 * projects that point and, if there is an edge margin, moves one that is out of view onto an
 * ellipse around the centre, with a direction; `Arrange` then shows either the pointer or the
 * other children.
 */
#include "engine/ui/HudMarker.h"

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/scene/Device.h"

namespace drennholt {

void HudMarker::Arrange(LayoutBox& box) {
    const Place place = *Where();
    const Vec2 point = box.area.ToLocal(place.point);
    // Shrunk to a single point, from which the children are then placed.
    box.content = {point, point};
    if (!pointer)
        return;
    std::erase_if(box.children, [&](const LayoutBox& child) {
        // With a direction only the pointer stays; without one, only the rest.
        return (&child.Object() == pointer.Get()) != place.towards.has_value();
    });
    // The angle is zero for a target to the right, so the pointer's picture must point right when
    // unrotated.
    if (place.towards)
        pointer->SetLocalRotation(glm::angleAxis(std::atan2(place.towards->y, place.towards->x), kForward));
}

std::optional<HudMarker::Place> HudMarker::Where() const {
    const Camera* camera = Camera::Main();
    if (!camera)
        return std::nullopt;
    const Vec3 seen = camera->WorldToScreen(Object().Position() + offset);
    const bool ahead = seen.z > 0;
    // Without a margin there is no edge to hold the marker, so it disappears when its target is
    // behind the camera.
    if (!edgeMargin)
        return ahead ? std::optional(Place{Vec2(seen)}) : std::nullopt;

    const Vec2 center = Service<Display>().Size() / 2.0f;
    const Vec2 room = center - *edgeMargin * Scale();
    // Behind the player the picture is mirrored, so the way to turn is the other way.
    Vec2 away = ahead ? Vec2(seen) - center : center - Vec2(seen);
    if (ahead && std::max(std::abs(away.x) / room.x, std::abs(away.y) / room.y) <= 1)
        return Place{seen};

    if (LengthSquared(away) == 0)
        away = {0, -1};
    // Screen pixels run downwards, units upwards.
    const Vec2 towards = Normalized(Vec2(away.x, -away.y));
    const Vec2 ellipse = orbit * Scale();
    // How far along the direction the ellipse lies. With radii 300 and 200 and a direction of
    // (0.6, 0.8), the scaled length is about 0.00447 and the reach about 224 pixels.
    const float reach = 1 / Length(towards / ellipse);
    return Place{center + Vec2(towards.x, -towards.y) * reach, towards};
}

} // namespace drennholt
