/*
 * Maps points between the canvas's flat units, the world and the screen. `SurfaceToWorld` is the
 * one definition of where the canvas lies; both pointer conversions go through it and the main
 * camera, so they agree with each other.
 */
#include "engine/ui/WorldCanvas.h"

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/scene/Device.h"

#include <glm/gtc/matrix_transform.hpp>

namespace drennholt {

Mat4 WorldCanvas::SurfaceToWorld() const {
    const Camera* camera = Camera::Main();
    const Quat rotation = billboard && camera ? camera->Object().Rotation() : Object().Rotation();
    // Surface y runs down while the object's y runs up, hence the minus. The translation below
    // acts first and puts the point `size / 2` on the object's position.
    const Vec3 scale = Object().WorldScale() * Vec3(metresPerUnit, -metresPerUnit, metresPerUnit);
    return glm::translate(ComposeMatrix(Object().Position(), rotation, scale), Vec3(-size / 2.0f, 0));
}

float WorldCanvas::PixelsPerUnit(const Camera& camera) const {
    const float unit = metresPerUnit * std::abs(Object().WorldScale().y);
    // Half the diagonal, so the range test below holds however the canvas is turned.
    const float radius = Length(size) / 2 * unit;
    const Vec3 offset = Object().Position() - camera.Object().Position();
    const float ahead = glm::dot(offset, camera.Object().Forward());
    if (ahead < -radius || ahead > camera.farPlane + radius || !camera.layers.Contains(Object().GetLayer()))
        return 0;

    // The clamp to the near plane keeps the division below away from zero. At 60 degrees and 10
    // metres the view is about 11.5 metres high.
    const float metresInView =
        2 * std::tan(glm::radians(camera.fieldOfView) / 2) * std::max(Length(offset), camera.nearPlane);
    return unit * Service<Display>().Size().y / metresInView;
}

std::optional<Vec2> WorldCanvas::ScreenToSurface(Vec2 point) const {
    const Camera* camera = Camera::Main();
    if (!camera)
        return std::nullopt;
    const Ray ray = camera->ScreenPointToRay(point);
    const Mat4 toSurface = glm::inverse(SurfaceToWorld());
    const Vec3 origin = toSurface * Vec4(ray.origin, 1);
    const Vec3 direction = toSurface * Vec4(ray.direction, 0);
    // Only a ray that starts on the reader's side and heads for the plane counts, which also rules
    // out dividing by a zero `direction.z`.
    if (origin.z < 0 && direction.z > 0)
        return Vec2(origin - direction * (origin.z / direction.z));
    return std::nullopt;
}

Vec2 WorldCanvas::SurfaceToScreen(Vec2 point) const {
    const Camera* camera = Camera::Main();
    return camera ? Vec2(camera->WorldToScreen(SurfaceToWorld() * Vec4(point, 0, 1))) : Vec2(0);
}

} // namespace drennholt
