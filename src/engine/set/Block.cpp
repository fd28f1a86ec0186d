/*
 * Turns a block into mesh parts in its style: an arched one is a single mesh with a
 * half-elliptical opening through it, any other is the outside of its box.
 */
#include "engine/set/Block.h"

#include "engine/render/MeshBuilder.h"

namespace drennholt {

namespace {

constexpr int kArchSegments = 14;

// The curve runs along the longer side: step 0 is one foot, 7 the top of the box and 14 the other
// foot. Only the two faces and the curve's underside get triangles.
std::shared_ptr<const Mesh> ArchIn(const Bounds& box) {
    const Vec3 half = box.Size() / 2.0f;
    const Vec3 along = half.x > half.z ? kRight : kForward;
    const Vec3 toFront = glm::cross(kUp, along) * half;
    const Vec3 foot(box.Center().x, box.min.y, box.Center().z);
    const auto curve = [&](int step) {
        const float angle = kPi * static_cast<float>(step) / kArchSegments;
        return foot - along * half * std::cos(angle) + kUp * box.Size().y * std::sin(angle);
    };
    const auto above = [&](Vec3 point) { return Vec3(point.x, box.max.y, point.z); };

    MeshBuilder builder;
    float length = 0;
    for (int step = 0; step < kArchSegments; ++step) {
        const Vec3 a = curve(step);
        const Vec3 b = curve(step + 1);
        // Each half is a fan from the corner above its foot.
        const Vec3 corner = above(curve(step < kArchSegments / 2 ? 0 : kArchSegments));
        builder.AddTriangle(corner + toFront, b + toFront, a + toFront);
        builder.AddTriangle(corner - toFront, a - toFront, b - toFront);

        // The second coordinate goes on from the last segment, so the texture runs round the curve
        // without a break.
        const Rect uv{{0, length}, {2 * Length(toFront), length + Distance(a, b)}};
        builder.AddQuad(a - toFront, a + toFront, b + toFront, b - toFront, uv);
        length = uv.max.y;
    }
    return builder.Build();
}

} // namespace

std::vector<MeshPart> Block::Parts() const {
    if (arched)
        return {{ArchIn(box), style->Wall()}};

    std::vector<Panel> sides = ShellOf(box, {});
    // Turned to face out of the box, which the test for the underside below relies on.
    for (Panel& side : sides)
        side.normal = -side.normal;
    const bool standsOnFloor = box.min.y <= 0;
    if (standsOnFloor)
        std::erase_if(sides, [](const Panel& side) { return side.normal == -kUp; });
    return style->Finish(sides, standsOnFloor ? box.min.y : 0);
}

} // namespace drennholt
