#include "engine/render/Sight.h"

namespace drennholt {

namespace {

constexpr int kColumns = 512;
constexpr int kRows = 48;
constexpr float kNearest = 0.1f;
/// In square metres.
constexpr float kSmallestWall = 0.4f;
/// A thing must be this far behind a wall to count as hidden, or the wall would hide what hangs on it.
constexpr float kDepthMargin = 0.1f;

/// To a column, a row and a nearness.
Vec3 Project(Vec4 clip) {
    return {(Vec2(clip) / clip.w + 1.0f) * Vec2(kColumns, kRows) / 2.0f, 1 / clip.w};
}

/// The first cell whose centre is at or past the position.
int CellFrom(float position, int count) {
    return static_cast<int>(std::ceil(std::clamp(position - 0.5f, 0.0f, static_cast<float>(count))));
}

} // namespace

Sight::Sight(const View& view) : view(view), nearness(kColumns * kRows) {}

void Sight::AddWalls(const Mesh& mesh) {
    for (std::size_t first = 0; first < mesh.indices.size(); first += 3) {
        const auto corner = [&](int which) {
            return mesh.vertices[mesh.indices[first + which]].position - view.eye;
        };
        const Vec3 area = mesh.AreaVector(first);
        if (glm::dot(area, corner(0)) < 0 && LengthSquared(area) > kSmallestWall * kSmallestWall)
            AddWall({corner(0), corner(1), corner(2)});
    }
}

void Sight::AddWall(const std::array<Vec3, 3>& corners) {
    // Cutting off what is behind the eye leaves four corners at most.
    std::array<Vec3, 4> polygon;
    std::size_t count = 0;
    Vec4 from = view.toClip * Vec4(corners.back(), 1);
    for (const Vec3 corner : corners) {
        const Vec4 to = view.toClip * Vec4(corner, 1);
        if ((from.w < kNearest) != (to.w < kNearest))
            polygon[count++] = Project(Lerp(from, to, InverseLerp(from.w, to.w, kNearest)));
        if (to.w >= kNearest)
            polygon[count++] = Project(to);
        from = to;
    }
    if (count >= 3)
        Fill(std::span(polygon).first(count));
}

void Sight::Fill(std::span<const Vec3> polygon) {
    const auto [lowest, highest] = std::ranges::minmax(polygon, {}, [](Vec3 corner) { return corner.y; });
    for (int row = CellFrom(lowest.y, kRows); row < CellFrom(highest.y, kRows); ++row) {
        const float y = row + 0.5f;
        Vec3 left(kInfinity);
        Vec3 right(-kInfinity);
        Vec3 from = polygon.back();
        for (const Vec3 to : polygon) {
            if ((from.y <= y) != (to.y <= y)) {
                const Vec3 crossing = Lerp(from, to, (y - from.y) / (to.y - from.y));
                left = crossing.x < left.x ? crossing : left;
                right = crossing.x > right.x ? crossing : right;
            }
            from = to;
        }

        const float slope = (right.z - left.z) / (right.x - left.x);
        float* cells = &nearness[row * kColumns];
        for (int column = CellFrom(left.x, kColumns), end = CellFrom(right.x, kColumns); column < end;
             ++column)
            cells[column] = std::max(cells[column], left.z + (column + 0.5f - left.x) * slope);
    }
}

bool Sight::Sees(const Bounds& bounds) const {
    if (!view.Sees(bounds))
        return false;
    Bounds covered;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 point = glm::mix(bounds.min, bounds.max, glm::bvec3(corner & 1, corner & 2, corner & 4));
        const Vec4 clip = view.toClip * Vec4(point - view.eye, 1);
        if (clip.w <= kNearest + kDepthMargin)
            return true;
        covered.Include(Project(clip));
    }

    // One cell more all round, since a wall is known only at the cells' centres.
    const float nearest = 1 / (1 / covered.max.z - kDepthMargin);
    const int left = CellFrom(covered.min.x - 1, kColumns);
    const int right = CellFrom(covered.max.x + 1, kColumns);
    for (int row = CellFrom(covered.min.y - 1, kRows); row < CellFrom(covered.max.y + 1, kRows); ++row) {
        const float* cells = &nearness[row * kColumns];
        if (std::any_of(cells + left, cells + right, [nearest](float wall) { return wall <= nearest; }))
            return true;
    }
    return false;
}

} // namespace drennholt
