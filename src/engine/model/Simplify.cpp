#include "engine/model/Surface.h"

#include <utility>

// Edge collapse by quadric error, after Garland and Heckbert. A point only ever moves onto a neighbour, so
// all that remain still lie on the true surface and keep their normals.

namespace drennholt {

namespace {

/// What a long edge costs beside a change of shape. It keeps the triangles even enough to bend and shade.
constexpr double kLengthCost = 4e-4;
/// How much more it costs to move a colour border than the surface under it.
constexpr double kBorderCost = 12;
/// Of the angle between a triangle and the true surface. Beyond it, the triangle is about to fold over.
constexpr float kLeastCosine = 0.35f;
/// Each pass looks at the cheapest one in so many edges.
constexpr std::size_t kPassShare = 4;

/// The weighted sum of the squared distances from a point to some planes.
struct Quadric {
    void AddPlane(Vec3 point, Vec3 normal, double weight) {
        const glm::dvec4 plane(normal, -glm::dot(glm::dvec3(normal), glm::dvec3(point)));
        sum += glm::outerProduct(plane, plane * weight);
    }

    double At(Vec3 point) const {
        const glm::dvec4 p(point, 1);
        return glm::dot(p, sum * p);
    }

    glm::dmat4 sum{0};
};

struct Collapse {
    double cost;
    int from;
    int onto;

    auto operator<=>(const Collapse&) const = default;
};

bool Has(const Surface::Triangle& triangle, int point) {
    return triangle.corners[0] == point || triangle.corners[1] == point || triangle.corners[2] == point;
}

class Simplifier {
public:
    explicit Simplifier(Surface& surface)
        : surface(surface), quadrics(surface.points.size()), fans(surface.points.size()),
          gone(surface.triangles.size()), remaining(static_cast<int>(surface.triangles.size())) {
        for (int index = 0; index < remaining; ++index)
            for (const int corner : surface.triangles[index].corners)
                fans[corner].push_back(index);
        for (const Surface::Triangle& triangle : surface.triangles)
            AddPlanesOf(triangle);
    }

    void ReduceTo(int triangles) {
        while (remaining > triangles && Pass(triangles)) {
        }
        std::vector<Surface::Triangle> kept;
        for (std::size_t index = 0; index < gone.size(); ++index)
            if (!gone[index])
                kept.push_back(surface.triangles[index]);
        surface.triangles = std::move(kept);
    }

private:
    Vec3 Position(int point) const { return surface.points[point].position; }

    Vec3 TwiceArea(std::array<int, 3> corners) const {
        const Vec3 first = Position(corners[0]);
        return glm::cross(Position(corners[1]) - first, Position(corners[2]) - first);
    }

    void AddPlanesOf(const Surface::Triangle& triangle) {
        const float area = Length(TwiceArea(triangle.corners)) / 2;
        for (int side = 0; side < 3; ++side) {
            const int from = triangle.corners[side];
            const int to = triangle.corners[(side + 1) % 3];
            const Vec3 normal = surface.points[from].normal;
            quadrics[from].AddPlane(Position(from), normal, area);

            const bool isBorder = std::ranges::any_of(fans[from], [&](int other) {
                return surface.triangles[other].shape != triangle.shape && Has(surface.triangles[other], to);
            });
            if (isBorder) {
                const Vec3 edge = Position(to) - Position(from);
                for (const int end : {from, to})
                    quadrics[end].AddPlane(Position(from), Normalized(glm::cross(edge, normal)),
                                           kBorderCost * LengthSquared(edge));
            }
        }
    }

    Collapse Weigh(int from, int onto) const {
        const double squared = DistanceSquared(Position(from), Position(onto));
        const double error = quadrics[from].At(Position(onto)) + quadrics[onto].At(Position(onto));
        return {error + kLengthCost * squared * squared, from, onto};
    }

    std::vector<Collapse> CheapestCollapses() const {
        std::vector<Collapse> collapses;
        for (std::size_t index = 0; index < gone.size(); ++index)
            for (int side = 0; side < 3 && !gone[index]; ++side) {
                const int a = surface.triangles[index].corners[side];
                const int b = surface.triangles[index].corners[(side + 1) % 3];
                if (a < b)
                    collapses.push_back(std::min(Weigh(a, b), Weigh(b, a)));
            }
        const auto end = collapses.begin() + static_cast<std::ptrdiff_t>(collapses.size() / kPassShare);
        std::ranges::nth_element(collapses, end);
        collapses.erase(end, collapses.end());
        std::ranges::sort(collapses);
        return collapses;
    }

    /// Each point takes part in one collapse at most, so the costs stay true. False when none was possible.
    bool Pass(int triangles) {
        const int before = remaining;
        std::vector<bool> used(fans.size());
        for (const auto [cost, from, onto] : CheapestCollapses())
            if (remaining > triangles && !used[from] && !used[onto] && !Folds(from, onto) &&
                !Pinches(from, onto)) {
                Merge(from, onto);
                used[from] = used[onto] = true;
            }
        return remaining < before;
    }

    bool Folds(int from, int onto) const {
        return std::ranges::any_of(fans[from], [&](int index) {
            if (Has(surface.triangles[index], onto))
                return false;
            std::array<int, 3> corners = surface.triangles[index].corners;
            std::ranges::replace(corners, from, onto);
            Vec3 outward{};
            for (const int corner : corners)
                outward += surface.points[corner].normal;
            const Vec3 facing = TwiceArea(corners);
            return glm::dot(facing, outward) <= kLeastCosine * Length(facing) * Length(outward);
        });
    }

    /// The ends of an edge share just the two neighbours beside it, unless a limb is down to three sides
    /// there.
    bool Pinches(int from, int onto) const {
        // Each neighbour is met in two triangles of the fan.
        constexpr int kBesideTheEdge = 4;
        int shared = 0;
        for (const int index : fans[from])
            for (const int corner : surface.triangles[index].corners)
                shared += corner != from && corner != onto && std::ranges::any_of(fans[onto], [&](int other) {
                              return Has(surface.triangles[other], corner);
                          });
        return shared != kBesideTheEdge;
    }

    void Merge(int from, int onto) {
        for (const int index : std::exchange(fans[from], {})) {
            Surface::Triangle& triangle = surface.triangles[index];
            if (Has(triangle, onto)) {
                for (const int corner : triangle.corners)
                    std::erase(fans[corner], index);
                gone[index] = true;
                --remaining;
            } else {
                std::ranges::replace(triangle.corners, from, onto);
                fans[onto].push_back(index);
            }
        }
        quadrics[onto].sum += quadrics[from].sum;
    }

    Surface& surface;
    std::vector<Quadric> quadrics;
    /// The triangles around each point.
    std::vector<std::vector<int>> fans;
    std::vector<bool> gone;
    int remaining;
};

} // namespace

void Simplify(Surface& surface, int triangles) {
    Simplifier(surface).ReduceTo(triangles);
}

} // namespace drennholt
