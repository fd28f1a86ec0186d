/*
 * Builds a mesh from a row of rings. FacesOf joins neighbouring rings by four-cornered faces and
 * adds the caps, each face with its flat normal and area. BuildMesh then indexes the faces by the
 * positions of their corners, so that normalAt can smooth across those that meet at a small enough
 * angle. Last, each face is flattened and triangulated, and corners that agree in position, normal
 * and uv share one vertex.
 */
#include "engine/model/Loft.h"

#include "engine/model/Outline.h"
#include "engine/render/MeshBuilder.h"

#include <map>

namespace drennholt {

namespace {

// `wrapped` belongs to the corner of a face rather than to the point, as a point on the seam has
// two.
struct Corner {
    Vec3 position;
    Vec2 wrapped;
};

struct Face {
    std::vector<Corner> corners;
    Vec3 normal{};
    float area = 0;
};

/// Without its repeated corners, as at the pole of a sphere, and not at all if nothing is left of it.
void AddFace(std::vector<Face>& faces, std::vector<Corner> corners) {
    // This drops only repeats next to each other, so the last corner must still be compared with
    // the first. At least one corner must come in, and positions have to match exactly.
    corners.erase(std::ranges::unique(corners, {}, &Corner::position).begin(), corners.end());
    if (corners.front().position == corners.back().position)
        corners.pop_back();

    // Summing a fan of cross products also holds for a hollow outline, because the parts outside
    // it cancel out. The length of the sum is twice the area.
    Vec3 twiceArea{};
    for (std::size_t index = 2; index < corners.size(); ++index)
        twiceArea += glm::cross(corners[index - 1].position - corners[0].position,
                                corners[index].position - corners[0].position);
    if (const float length = Length(twiceArea); length > 0)
        faces.push_back({std::move(corners), twiceArea / length, length / 2});
}

/// How far along the loft each ring lies, from 0 to 1.
std::vector<float> RingProgress(const Loft& loft) {
    // Measured along the first point of every ring: gaps of 1 and 3 give 0, 0.25 and 1.
    std::vector<float> progress{0};
    for (std::size_t ring = 1; ring < loft.rings.size(); ++ring)
        progress.push_back(progress.back() + Distance(loft.rings[ring][0], loft.rings[ring - 1][0]));
    const float whole = progress.back();
    for (float& part : progress)
        part = InverseLerp(0, whole, part);
    return progress;
}

std::vector<Face> FacesOf(const Loft& loft) {
    const std::size_t around = loft.rings[0].size();
    const std::vector<float> progress = RingProgress(loft);
    // `point` may equal `around`, which closes the ring: with 8 points, point 8 has the position
    // of point 0, but its wrapped x is 0 instead of 1. Otherwise the last face would squeeze the
    // whole texture in backwards.
    const auto corner = [&](std::size_t ring, std::size_t point) {
        const float round = static_cast<float>(point) / static_cast<float>(around);
        return Corner{loft.rings[ring][point % around], {1 - round, 1 - progress[ring]}};
    };

    std::vector<Face> faces;
    for (std::size_t ring = 0; ring + 1 < loft.rings.size(); ++ring)
        for (std::size_t point = 0; point < around; ++point)
            AddFace(faces, {corner(ring, point), corner(ring, point + 1), corner(ring + 1, point + 1),
                            corner(ring + 1, point)});

    // The first ring is walked backwards so that its cap faces away from the loft. A single ring
    // gets just the forward one, or two faces would lie in the same place.
    if (loft.capped) {
        std::vector<Corner> first;
        std::vector<Corner> last;
        for (std::size_t point = 0; point < around; ++point) {
            first.push_back(corner(0, around - 1 - point));
            last.push_back(corner(loft.rings.size() - 1, point));
        }
        AddFace(faces, std::move(last));
        if (loft.rings.size() > 1)
            AddFace(faces, std::move(first));
    }
    return faces;
}

Vec2 UvOf(const Loft& loft, const Bounds& bounds, const Face& face, const Corner& corner) {
    const Vec3 side = NearestAxis(face.normal);
    Vec2 uv = corner.wrapped;
    if (loft.uvMode == UvMode::Metres)
        return PlanarUv(corner.position, side);
    if (loft.uvMode == UvMode::Fit) {
        // The lower limit prevents a division by zero where the bounds are flat. The middle of the
        // bounds lands on 0.5, and their edges on 0 and 1.
        const Vec2 size =
            glm::max(glm::abs(PlanarUv(bounds.Size(), side)), std::numeric_limits<float>::min());
        uv = PlanarUv(corner.position - bounds.Center(), side) / size + 0.5f;
    }
    return loft.region.min + uv * loft.region.Size();
}

// Gives a position an order, which a map needs. Only exactly equal coordinates count as the same
// place.
std::array<float, 3> KeyOf(Vec3 point) {
    return {point.x, point.y, point.z};
}

} // namespace

// On a tie z goes before y and y before x, and a zero direction gives +z.
Vec3 NearestAxis(Vec3 direction) {
    const Vec3 size = glm::abs(direction);
    const int axis = size.x > std::max(size.y, size.z) ? 0 : size.y > size.z ? 1 : 2;
    Vec3 nearest{};
    nearest[axis] = direction[axis] < 0 ? -1 : 1;
    return nearest;
}

Bounds Loft::GetBounds() const {
    Bounds bounds;
    for (const std::vector<Vec3>& ring : rings)
        for (const Vec3 point : ring)
            bounds.Include(point);
    return bounds;
}

Mesh Loft::BuildMesh() const {
    const std::vector<Face> faces = FacesOf(*this);
    // Holds pointers into `faces`, which must not change from here on.
    std::map<std::array<float, 3>, std::vector<const Face*>> facesAt;
    for (const Face& face : faces)
        for (const Corner& corner : face.corners)
            facesAt[KeyOf(corner.position)].push_back(&face);

    // Weighing by area keeps a big face flat and leaves all the curve to its bevel.
    const float leastCosine = std::cos(glm::radians(crease));
    // The face itself always counts, even at a crease of 0, where rounding could fail it. At 57
    // degrees the least cosine is 0.545: an octagon's sides, 45 degrees apart, pass with 0.707,
    // while a hexagon's, at 60, fail with 0.5.
    const auto normalAt = [&](const Face& face, Vec3 position) {
        Vec3 sum{};
        for (const Face* other : facesAt[KeyOf(position)])
            if (other == &face || glm::dot(other->normal, face.normal) > leastCosine)
                sum += other->normal * (other->area / face.area);
        return Normalized(sum);
    };

    const Bounds bounds = GetBounds();
    MeshBuilder builder;
    std::map<std::array<float, 8>, std::uint32_t> shared;
    for (const Face& face : faces) {
        Outline flat;
        std::vector<std::uint32_t> indices;
        for (const Corner& corner : face.corners) {
            const Vec3 p = corner.position;
            const Vec3 n = normalAt(face, p);
            const Vec2 uv = UvOf(*this, bounds, face, corner);
            const auto [entry, isNew] = shared.try_emplace({p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
            if (isNew)
                entry->second = builder.AddVertex({p, n, uv});
            indices.push_back(entry->second);
            flat.push_back(PlanarUv(p, face.normal));
        }
        // Triangulate takes outlines of either direction and keeps the order of their corners, so
        // a projection that mirrors the face does not turn its triangles over.
        for (const auto [a, b, c] : Triangulate(flat))
            builder.AddTriangle(indices[a], indices[b], indices[c]);
    }
    return std::move(builder.mesh);
}

} // namespace drennholt
