/*
 * Picks the camera to draw and maps between world points and display pixels. Both directions share
 * `FocalLength` and turn y over, since screen points run downward.
 */
#include "engine/render/Camera.h"

#include "engine/render/Display.h"
#include "engine/scene/Device.h"

namespace drennholt {

namespace {

struct CameraTurns {
    std::uint64_t last = 0;
};

} // namespace

Camera* Camera::Main() {
    Camera* main = nullptr;
    for (Camera* camera : World().FindAll<Camera>())
        if (camera->IsEnabled() && (!main || camera->turn >= main->turn))
            main = camera;
    return main;
}

void Camera::OnEnable() {
    // The counter is shared, so turns can be compared between cameras.
    turn = ++Service<CameraTurns>().last;
}

float Camera::FocalLength() const {
    // A height of 720 at 60 degrees gives 360 / tan(30°), about 624.
    return Service<Display>().Size().y / 2 / std::tan(glm::radians(fieldOfView) / 2);
}

Vec3 Camera::WorldToScreen(Vec3 point) const {
    constexpr float kLeastDepth = 1e-5f;
    const Vec3 local = glm::inverse(Object().Rotation()) * (point - Object().Position());
    // Keeps the division from meeting zero; the z returned is still the true one.
    const float depth = std::abs(local.z) < kLeastDepth ? kLeastDepth : local.z;
    return {Service<Display>().Size() / 2.0f + Vec2(local.x, -local.y) * FocalLength() / depth, local.z};
}

Ray Camera::ScreenPointToRay(Vec2 point) const {
    const Vec2 offset = point - Service<Display>().Size() / 2.0f;
    return {Object().Position(), Object().Rotation() * Normalized(Vec3(offset.x, -offset.y, FocalLength()))};
}

} // namespace drennholt
