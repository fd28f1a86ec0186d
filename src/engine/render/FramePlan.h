#pragma once

#include "engine/render/Display.h"
#include "engine/render/Place.h"
#include "engine/render/View.h"

#include <optional>
#include <vector>

namespace drennholt {

class Camera;

/// One mesh to draw, and how.
struct MeshDraw {
    /// What is blended is drawn from the greatest of these to the least.
    float BlendDistance(Vec3 eye) const;

    MeshPart part;
    Bounds bounds;
    Mat4 toWorld{1};
    /// Baked scenery has this, or else its light in its vertices.
    std::shared_ptr<const Texture> lightMap;
    /// What is not baked has this.
    std::optional<SphericalHarmonics> light;
    std::span<const Mat4> bones;
    bool castsShadow = false;
    /// Fades where it is seen edge on, as a volume would.
    bool isBeam = false;
};

/// A point or spot light.
struct LightDraw {
    bool Reaches(const Bounds& bounds) const;

    Vec3 position{};
    /// Linear.
    Vec3 light{};
    float range = 0;
    /// Only a spot has these two.
    std::optional<View> cone;
    float edgeCosine = -1;
};

/// A baked lamp whose reflection shows in glossy surfaces.
struct LampSheen {
    Vec3 position{};
    /// Linear.
    Vec3 light{};
};

/// A beam that the camera looks along from inside, which is just a veil over part of the picture.
struct Haze {
    Vec3 color{};
    /// From the middle of the picture with y up, in halves of its height.
    Vec2 centre{};
    float radius = 1;
};

/// What a camera sees, in the order in which to draw it. It is good until the device is next stepped.
struct FramePlan {
    static constexpr std::size_t kMostSheens = 4;

    /// Within the view, and not surely behind a wall.
    bool Sees(const Bounds& bounds) const;

    View view;
    /// None when the camera is in no floorplan's room.
    std::optional<std::vector<Bounds>> roomsInSight;
    Fog fog;
    Quality quality = Quality::Low;
    double time = 0;
    float flicker = 1;

    /// The nearest first, so that hidden pixels are not shaded.
    std::vector<MeshDraw> solid;
    /// The farthest first.
    std::vector<MeshDraw> blended;
    /// The one that matters most first.
    std::vector<LightDraw> lights;
    std::vector<LampSheen> sheens;
    Haze haze;
};

/// Of the current device. It starts the bake of every place, and waits for those within sight.
FramePlan PlanFrame(const Camera& camera);

} // namespace drennholt
