#include "engine/model/Surface.h"

#include <map>
#include <utility>

namespace drennholt {

namespace {

class BorderCutter {
public:
    BorderCutter(Surface& surface, const Flesh& flesh) : surface(surface), flesh(flesh) {
        for (const Surface::Point& point : surface.points)
            shapes.push_back(flesh.ShapeShowing(point.position));
    }

    void Cut(std::array<int, 3> corners) {
        // A corner that is alone in its colour comes first.
        for (int turn = 0; turn < 2 && shapes[corners[1]] != shapes[corners[2]]; ++turn)
            std::ranges::rotate(corners, corners.begin() + 1);
        const auto [a, b, c] = corners;
        if (shapes[a] == shapes[b]) {
            Add(a, b, c);
            return;
        }

        const int ab = BorderBetween(a, b);
        const int ca = BorderBetween(c, a);
        Add(a, ab, ca);
        if (shapes[b] == shapes[c]) {
            Add(b, c, ca);
        } else {
            const int bc = BorderBetween(b, c);
            Add(c, ca, bc);
            Add(b, bc, ca);
        }
        Add(b, ca, ab);
    }

private:
    /// In the colour of its first corner.
    void Add(int a, int b, int c) { surface.triangles.push_back({{a, b, c}, shapes[a]}); }

    /// The point where the colour changes along an edge; the same one for the triangles on both sides.
    int BorderBetween(int a, int b) {
        const auto [entry, isNew] = borders.try_emplace(std::minmax(a, b), surface.points.size());
        if (isNew) {
            constexpr int kHalvings = 5;
            const Surface::Point from = surface.points[a];
            const Surface::Point to = surface.points[b];
            float t = 0.5f;
            for (int halving = 0; halving < kHalvings; ++halving) {
                const bool before = flesh.ShapeShowing(Lerp(from.position, to.position, t)) == shapes[a];
                t += std::ldexp(before ? 0.25f : -0.25f, -halving);
            }
            surface.points.push_back(
                {Lerp(from.position, to.position, t), Normalized(Lerp(from.normal, to.normal, t))});
        }
        return entry->second;
    }

    Surface& surface;
    const Flesh& flesh;
    /// Of each point that there was before the cutting.
    std::vector<int> shapes;
    std::map<std::pair<int, int>, int> borders;
};

} // namespace

void CutColorBorders(Surface& surface, const Flesh& flesh) {
    BorderCutter cutter(surface, flesh);
    for (const Surface::Triangle& triangle : std::exchange(surface.triangles, {}))
        cutter.Cut(triangle.corners);
}

} // namespace drennholt
