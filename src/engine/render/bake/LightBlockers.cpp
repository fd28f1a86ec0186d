/*
 * Finds what a ray hits by walking a tree whose nodes hold four boxes and whose leaves hold up to
 * four triangles. The constructor boxes each triangle, and Build divides the boxes with Split
 * until a group fits a leaf. Block and Cast share Trace, which tests four lanes at once and
 * differs only in whether the first hit ends the search. MayTouch walks the same tree with a box
 * instead of a ray. Queries keep their stack in a local array and change no member, so they can
 * run side by side once the tree is built.
 */
#include "engine/render/bake/LightBlockers.h"

namespace drennholt {

namespace {

constexpr int kBins = 12;
/// From here on nodes are simply halved, which bounds the depth whatever the triangles are.
constexpr int kDeepestCleverSplit = 24;
// Visiting a node pops one entry and pushes at most four, so each level adds at most three.
// Sixteen further levels are enough for the plain halving, since each cuts a group to about a
// quarter and 4^16 exceeds what an int can number.
constexpr int kStackSize = 3 * (kDeepestCleverSplit + 16);
/// Triangles overlap by this share of their size, so that no ray slips between two.
constexpr float kOverlap = 1e-4f;
// Gives thickness to the box of a triangle that lies flat along an axis, and room for rounding.
// Split also takes centres closer together than this as one spot.
constexpr float kPadding = 1e-3f;
constexpr float kNearestHit = 1e-4f;

struct Bin {
    void Include(const Bin& other) {
        bounds.Include(other.bounds);
        count += other.count;
    }

    /// The chance that a ray enters, times the work if it does.
    float Cost() const {
        const Vec3 size = bounds.Size();
        return count == 0 ? kInfinity : (size.x * size.y + size.y * size.z + size.z * size.x) * count;
    }

    Bounds bounds;
    int count = 0;
};

// With vectors, the comparison and the choice are made lane by lane.
template <class T>
T Min(T a, T b) {
    return a < b ? a : b;
}

template <class T>
T Max(T a, T b) {
    return a > b ? a : b;
}

template <class Wide>
auto Dot(const Wide& a, const Wide& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

template <class Wide>
Wide Cross(const Wide& a, const Wide& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

template <class Wide>
void SetLane(Wide& wide, std::size_t lane, Vec3 value) {
    for (int axis = 0; axis < 3; ++axis)
        wide[axis][lane] = value[axis];
}

template <class Wide>
Wide InEveryLane(Vec3 v) {
    return {{{v.x, v.x, v.x, v.x}, {v.y, v.y, v.y, v.y}, {v.z, v.z, v.z, v.z}}};
}

} // namespace

struct LightBlockers::Item {
    Bounds bounds;
    int triangle;
};

LightBlockers::LightBlockers(std::span<const Triangle> triangles) {
    std::vector<Item> items(triangles.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
        items[index].triangle = static_cast<int>(index);
        for (const Vec3 corner : triangles[index])
            items[index].bounds.Include(corner);
    }
    if (!items.empty())
        root = Build(items, triangles, 0);
}

// Returns a node's index, or the complement of a leaf's, so the sign tells them apart: leaf 0
// becomes -1.
int LightBlockers::Build(std::span<Item> items, std::span<const Triangle> triangles, int depth) {
    if (items.size() <= 4)
        return ~BuildLeaf(items, triangles);

    // Two rounds of halving make four lanes. If 10 items split into 6 and 4, and the 6 into 3 and
    // 3, the 4 stay whole and the cuts are 0, 3, 6, 10, 10, which leaves the last lane empty.
    const std::size_t half = Split(items, depth);
    const std::size_t quarter = Split(items.first(half), depth);
    const std::size_t threeQuarters = half + Split(items.subspan(half), depth);
    const std::array<std::size_t, 5> cuts{0, quarter, half, threeQuarters, items.size()};

    // A lane with nothing in it has a box that no ray reaches.
    Node node{InEveryLane<Wide>(Vec3(kInfinity)), InEveryLane<Wide>(Vec3(kInfinity)), {}};
    for (std::size_t lane = 0; lane < 4; ++lane) {
        const std::span<Item> part = items.subspan(cuts[lane], cuts[lane + 1] - cuts[lane]);
        if (part.empty())
            continue;
        Bounds all;
        for (const Item& item : part)
            all.Include(item.bounds);
        SetLane(node.min, lane, all.min - kPadding);
        SetLane(node.max, lane, all.max + kPadding);
        node.children[lane] = Build(part, triangles, depth + 1);
    }
    // Added only after its children, whose own Build calls may move the vector's storage. The root
    // is therefore the last node.
    nodes.push_back(node);
    return static_cast<int>(nodes.size()) - 1;
}

int LightBlockers::BuildLeaf(std::span<const Item> items, std::span<const Triangle> triangles) {
    // Starts as zeros. An unused lane then has edges of no length, so Trace divides by zero, gets
    // NaN for u and v, and every comparison fails.
    Leaf& leaf = leaves.emplace_back();
    for (std::size_t lane = 0; lane < items.size(); ++lane) {
        const auto& [a, b, c] = triangles[items[lane].triangle];
        SetLane(leaf.corner, lane, a);
        SetLane(leaf.edge1, lane, b - a);
        SetLane(leaf.edge2, lane, c - a);
        leaf.triangles[lane] = items[lane].triangle;
    }
    return static_cast<int>(leaves.size()) - 1;
}

/// Reorders the items into the two groups that are cheapest to trace, and returns the size of the first.
std::size_t LightBlockers::Split(std::span<Item> items, int depth) {
    if (items.size() <= 4)
        return items.size();
    Bounds centres;
    for (const Item& item : items)
        centres.Include(item.bounds.Center());
    const Vec3 size = centres.Size();
    const int axis = size.x > std::max(size.y, size.z) ? 0 : size.y > size.z ? 1 : 2;
    // Centres this close cannot be sorted into useful bins, so the items are halved in the order
    // they have. The tree stays correct, if slower to trace.
    if (size[axis] < kPadding || depth >= kDeepestCleverSplit)
        return items.size() / 2;

    // With centres from 0 to 6 the scale is 2, so a centre at 2.6 falls in bin 5. The one at 6
    // would get 12 and is held to 11.
    const auto binOf = [&, scale = kBins / size[axis]](const Item& item) {
        return std::min(static_cast<int>((item.bounds.Center()[axis] - centres.min[axis]) * scale),
                        kBins - 1);
    };
    // After the loop below, upTo[n] sums bins 0 to n and from[n] sums bins n to the last, so a cut
    // before bin n costs upTo[n - 1] plus from[n].
    std::array<Bin, kBins> upTo;
    for (const Item& item : items)
        upTo[binOf(item)].Include({item.bounds, 1});
    std::array<Bin, kBins> from = upTo;
    for (int bin = 1; bin < kBins; ++bin) {
        upTo[bin].Include(upTo[bin - 1]);
        from[kBins - 1 - bin].Include(from[kBins - bin]);
    }
    int best = 1;
    for (int cut = 2; cut < kBins; ++cut)
        if (upTo[cut - 1].Cost() + from[cut].Cost() < upTo[best - 1].Cost() + from[best].Cost())
            best = cut;
    return std::partition(items.begin(), items.end(), [&](const Item& item) { return binOf(item) < best; }) -
           items.begin();
}

template <bool anyWillDo>
std::optional<LightBlockers::Hit> LightBlockers::Trace(Vec3 from, Vec3 along, float reach) const {
    if (!root)
        return std::nullopt;
    constexpr float kHuge = 1e20f;
    // An empty lane's box is entered at infinity. With an unlimited reach that would still count
    // as entered, so the reach must stay finite.
    reach = std::min(reach, kHuge);
    const auto origin = InEveryLane<Wide>(from);
    const auto direction = InEveryLane<Wide>(along);
    // A direction of 0 along an axis would give infinity, and NaN when the origin lies exactly on
    // a box's side. The clamp keeps the products usable.
    const auto inverse = InEveryLane<Wide>(glm::clamp(1.0f / along, -kHuge, kHuge));

    std::optional<Hit> hit;
    std::array<int, kStackSize> stack;
    stack[0] = *root;
    for (int size = 1; size > 0;) {
        const int index = stack[--size];
        if (index >= 0) {
            const Node& node = nodes[index];
            Float4 enter{};
            Float4 leave = Float4{} + reach;
            for (int axis = 0; axis < 3; ++axis) {
                const Float4 low = (node.min[axis] - origin[axis]) * inverse[axis];
                const Float4 high = (node.max[axis] - origin[axis]) * inverse[axis];
                enter = Max(enter, Min(low, high));
                leave = Min(leave, Max(low, high));
            }
            const auto entered = enter <= leave;
            for (int lane = 0; lane < 4; ++lane) {
                // Written whether or not the box is entered, and kept only if size moves on, which
                // saves a branch. A true lane is -1, hence the mask.
                stack[size] = node.children[lane];
                size += entered[lane] & 1;
            }
            continue;
        }

        const Leaf& leaf = leaves[~index];
        const Wide offset{origin[0] - leaf.corner[0], origin[1] - leaf.corner[1], origin[2] - leaf.corner[2]};
        const Wide p = Cross(direction, leaf.edge2);
        const Wide q = Cross(offset, leaf.edge1);
        const Float4 scale = 1.0f / Dot(leaf.edge1, p);
        const Float4 u = Dot(offset, p) * scale;
        const Float4 v = Dot(direction, q) * scale;
        const Float4 distance = Dot(leaf.edge2, q) * scale;
        const auto inside = (u >= -kOverlap) & (v >= -kOverlap) & (u + v <= 1 + kOverlap) &
                            (distance > kNearestHit) & (distance < reach);
        // The reach shrinks with each hit, so lanes that passed against the old one are compared
        // again. Later boxes beyond the nearest hit are then skipped too.
        for (int lane = 0; lane < 4; ++lane)
            if (inside[lane] && distance[lane] < reach) {
                reach = distance[lane];
                // The scale is positive when the ray runs against the normal given by edge1 cross
                // edge2.
                hit = {leaf.triangles[lane], reach, scale[lane] > 0};
            }
        if (anyWillDo && hit)
            break;
    }
    return hit;
}

bool LightBlockers::Block(Vec3 from, Vec3 to) const {
    // The direction is not normalized, so distance is a share of the way and 1 is `to` itself.
    // Whatever lies beyond `to` does not block.
    return Trace<true>(from, to - from, 1).has_value();
}

std::optional<LightBlockers::Hit> LightBlockers::Cast(const Ray& ray, float reach) const {
    return Trace<false>(ray.origin, ray.direction, reach);
}

bool LightBlockers::MayTouch(const Bounds& box) const {
    if (!root)
        return false;
    const auto overlaps = [&box](const Wide& min, const Wide& max) {
        return (min[0] <= box.max.x) & (min[1] <= box.max.y) & (min[2] <= box.max.z) & (max[0] >= box.min.x) &
               (max[1] >= box.min.y) & (max[2] >= box.min.z);
    };
    std::array<int, kStackSize> stack;
    stack[0] = *root;
    for (int size = 1; size > 0;) {
        const int index = stack[--size];
        if (index >= 0) {
            const auto entered = overlaps(nodes[index].min, nodes[index].max);
            for (int lane = 0; lane < 4; ++lane)
                if (entered[lane])
                    stack[size++] = nodes[index].children[lane];
            continue;
        }
        const Leaf& leaf = leaves[~index];
        Wide min;
        Wide max;
        for (int axis = 0; axis < 3; ++axis) {
            // The box of the triangle's three corners, with 0 standing for the first. It may
            // overlap where the triangle does not, so true is only a maybe.
            min[axis] = leaf.corner[axis] + Min(Float4{}, Min(leaf.edge1[axis], leaf.edge2[axis]));
            max[axis] = leaf.corner[axis] + Max(Float4{}, Max(leaf.edge1[axis], leaf.edge2[axis]));
        }
        const auto touched = overlaps(min, max);
        if (touched[0] | touched[1] | touched[2] | touched[3])
            return true;
    }
    return false;
}

} // namespace drennholt
