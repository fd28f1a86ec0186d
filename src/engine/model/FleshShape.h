#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <optional>
#include <variant>

namespace drennholt {

/// One of the soft shapes that a living thing is put together from.
class FleshShape {
public:
    // Each has a signed distance, below 0 inside.

    struct Capsule {
        float Distance(Vec3 point) const;
        Bounds GetBounds() const;

        Vec3 from, to;
        float fromRadius, toRadius;
    };

    struct Ellipsoid {
        float Distance(Vec3 point) const;
        Bounds GetBounds() const { return {-radii, radii}; }

        Vec3 radii;
    };

    struct Box {
        float Distance(Vec3 point) const;
        Bounds GetBounds() const { return {-halfSize, halfSize}; }

        Vec3 halfSize;
        float rounding;
    };

    /// About y.
    struct Ring {
        float Distance(Vec3 point) const;
        Bounds GetBounds() const;

        float radius, thickness;
    };

    using Form = std::variant<Capsule, Ellipsoid, Box, Ring>;

    enum class Mode {
        Add,
        Cut,
        /// Colours what lies inside it, with a crisp edge.
        Paint,
        /// Colours what lies inside it, by the colour's alpha, and fades out over `blend`.
        Stain,
    };

    /// `matrix` puts the form where the mesh is built.
    FleshShape(const Form& form, const Mat4& matrix);

    /// Exact near the surface, unless the shape is squashed; then it errs on the near side.
    float Distance(Vec3 point) const;
    /// A quick test that is true only if `Distance` would be at least `distance`.
    bool IsBeyond(Vec3 point, float distance) const {
        const Vec3 outside = Outside(point);
        return LengthSquared(outside) > (distance > 0 ? distance * distance : 0);
    }
    const Bounds& GetBounds() const { return bounds; }

    Mode mode = Mode::Add;
    /// How wide the fillet is where it meets the shapes before it.
    float blend = 0;
    /// A cut without one takes the colour of what it cuts.
    std::optional<Color> color;
    int bone = 0;

private:
    Vec3 Outside(Vec3 point) const { return point - glm::clamp(point, bounds.min, bounds.max); }

    Form form;
    glm::mat4x3 toForm;
    float leastScale;
    Bounds bounds;
};

Bounds BoundsOf(const FleshShape::Form& form);

} // namespace drennholt
