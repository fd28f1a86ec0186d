#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layer.h"

#include <cstdint>

namespace drennholt {

/// Looks along its object's forward axis. Screen points are pixels of the `Display`, from the top left.
class Camera : public Component {
public:
    /// The one that is drawn: of the live cameras, the one enabled last. None when there is none.
    static Camera* Main();

    /// z is the distance ahead of the camera. When it is negative the point is behind, and x and y are those
    /// of the point opposite.
    Vec3 WorldToScreen(Vec3 point) const;
    /// From the camera, through the point.
    Ray ScreenPointToRay(Vec2 point) const;

    /// From top to bottom.
    float fieldOfView = 60;
    float nearPlane = 0.05f;
    /// A place's fog may end the view sooner.
    float farPlane = 200;
    LayerMask layers = LayerMask::All();
    /// Seen where nothing is, when there is no fog.
    Color background = kBlack;
    /// How strong the grain, vignette and fringing are: 0 for a clean picture.
    float camcorder = 1;

private:
    void OnEnable() override;
    /// In pixels.
    float FocalLength() const;

    std::uint64_t turn = 0;
};

} // namespace drennholt
