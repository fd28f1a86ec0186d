/*
 * Reads a part of a model from its data and builds it as a `Loft`, a row of rings of points.
 * `ReadSolid` calls the reader that the kind points to, then lays the fields common to all kinds
 * over the result. The readers make a flat outline, or a path, and round or bevel its corners.
 * `Extrude` stacks outlines along z, and `Lathe` turns a profile about y; only a tube places its
 * rings itself. Outlines run from x towards y, and the helpers keep that direction.
 */
#include "engine/model/Solids.h"

#include "engine/model/Outline.h"
#include "engine/model/RecipeFields.h"

#include <fmt/core.h>

namespace drennholt {

namespace {

constexpr int kRoundSides = 12;
constexpr int kTubeSides = 8;
constexpr int kMostSides = 64;
// For `round` only: `ReadBox` and `ReadCylinder` cut their bevels with a single step instead.
constexpr int kCornerSteps = 3;
/// Of a shape's thinnest side. Any more and the bevels would meet.
constexpr float kWidestBevel = 0.45f;

// The limits go with a value that is given; `fallback` is returned unchecked.
int ReadSides(const DataNode& part, int fallback) {
    const DataNode* sides = part.Find("sides");
    return sides ? ReadCount(*sides, 3, kMostSides) : fallback;
}

float ReadBevel(const DataNode& part, float thinnest) {
    // A negative bevel counts as none. With a thinnest side of 0.2 the most is 0.09, which leaves
    // 0.02 between the bevels on either side.
    return std::clamp(part.Get("bevel", 0.0f), 0.0f, thinnest * kWidestBevel);
}

// A template because a tube's path has four coordinates a point, while outlines have two.
template <class Point>
std::vector<Point> Rounded(const DataNode& part, const std::vector<Point>& path, bool closed) {
    return RoundCorners(path, ReadLength(part, "round", 0), kCornerSteps, closed);
}

void RequirePoints(const DataNode& list, std::size_t count, std::size_t least) {
    if (count < least)
        list.Fail(fmt::format("needs at least {} different points", least));
}

Outline Rectangle(Vec2 size) {
    const Vec2 half = size / 2.0f;
    return {-half, {half.x, -half.y}, half, {-half.x, half.y}};
}

// Of radius 1, starting at (1, 0). The first point is not repeated at the end.
Outline Circle(int sides) {
    Outline circle;
    for (int side = 0; side < sides; ++side) {
        const float angle = 2 * kPi * static_cast<float>(side) / static_cast<float>(sides);
        circle.emplace_back(std::cos(angle), std::sin(angle));
    }
    return circle;
}

std::vector<Vec3> RingAt(const Outline& outline, float z) {
    std::vector<Vec3> ring;
    for (const Vec2 corner : outline)
        ring.emplace_back(corner, z);
    return ring;
}

/// Along z, as much before the origin as behind it.
Loft Extrude(const Outline& outline, float depth, float bevel) {
    const float half = depth / 2;
    // Comparing exactly will do, since `ReadBevel` clamps to a plain 0. With a depth of 1 and a
    // bevel of 0.1, the four rings below lie at -0.5, -0.4, 0.4 and 0.5, the outer two drawn in.
    if (bevel == 0)
        return {{RingAt(outline, -half), RingAt(outline, half)}};
    const Outline face = Inset(outline, bevel);
    return {{RingAt(face, -half), RingAt(outline, bevel - half), RingAt(outline, half - bevel),
             RingAt(face, half)}};
}

/// About y, from pairs of radius and height. The seam is at the back.
Loft Lathe(const Outline& profile, int sides) {
    Loft loft{.capped = false};
    const Outline circle = Circle(sides);
    for (const Vec2 point : profile) {
        std::vector<Vec3>& ring = loft.rings.emplace_back();
        // The circle's first point lands on -z and the next ones turn towards -x. For a profile
        // that climbs, this winds the rings about y as `Extrude` winds them about z, so profiles
        // here run from the bottom up.
        for (const Vec2 out : circle)
            ring.emplace_back(-out.y * point.x, point.y, -out.x * point.x);
    }
    return loft;
}

void MovePoints(Loft& loft, const auto& move) {
    for (std::vector<Vec3>& ring : loft.rings)
        for (Vec3& point : ring)
            point = move(point);
}

Loft ReadBox(const DataNode& part) {
    const Vec3 size = ReadSize(part["box"]);
    const float bevel = ReadBevel(part, std::min({size.x, size.y, size.z}));
    // The box is drawn lying down, its plan in x and y and its height along z, and is stood up at
    // the end.
    const Outline square = Rectangle({size.x, size.z});
    const Outline plan =
        part.Find("round") ? Rounded(part, square, true) : RoundCorners(square, bevel, 1, true);

    Loft loft = Extrude(plan, size.y, bevel);
    const Vec2 taper = part.Get("taper", Vec2(1));
    MovePoints(loft, [&](Vec3 point) {
        // Runs from 0 at the bottom to 1 at the top, so the base keeps its size: with a taper of
        // 0.5 the middle is 0.75 as wide and the top half as wide. Swapping y and z needs the
        // minus sign, or the box would be mirrored and its faces turned inside out.
        const Vec2 width = Lerp(Vec2(1), taper, point.z / size.y + 0.5f);
        return Vec3(point.x * width.x, point.z, -point.y * width.y);
    });
    return loft;
}

Loft ReadCylinder(const DataNode& part) {
    const float radius = ReadLength(part["cylinder"]);
    const float half = ReadLength(part["height"]) / 2;
    // From the axis out along the bottom, up the side and back to the axis. The bevel is held to
    // the radius rather than the diameter, because it cuts into an end from all around.
    const Outline profile{{0, -half}, {radius, -half}, {radius, half}, {0, half}};
    Loft loft = Lathe(RoundCorners(profile, ReadBevel(part, std::min(radius, 2 * half)), 1, false),
                      ReadSides(part, kRoundSides));

    // Flat ends take fewer triangles as caps than as fans.
    loft.rings = {loft.rings.begin() + 1, loft.rings.end() - 1};
    // `Lathe` left this off, and the rings on the axis that closed the ends are gone.
    loft.capped = true;
    return loft;
}

Loft ReadSphere(const DataNode& part) {
    const int sides = ReadSides(part, kRoundSides);
    // Half as many bands as sides, rounded up, keeps the faces about square: 12 sides give 6 bands
    // and 7 profile points, and 5 sides give 3 bands.
    const int bands = (sides + 1) / 2;
    const Outline circle = Circle(2 * bands);
    Outline profile;
    for (int band = 0; band < bands; ++band)
        profile.emplace_back(circle[band].y, -circle[band].x);
    // Set outright, because the sine of a half turn is not quite 0 in floats and the pole would be
    // a tiny ring.
    profile.emplace_back(0, 1);

    Loft loft = Lathe(profile, sides);
    MovePoints(loft, [radii = ReadSize(part["sphere"])](Vec3 point) { return point * radii; });
    return loft;
}

Loft ReadLathe(const DataNode& part) {
    const Outline profile = Rounded(part, part.Get<Outline>("lathe"), false);
    RequirePoints(part["lathe"], profile.size(), 2);
    return Lathe(profile, ReadSides(part, kRoundSides));
}

Loft ReadTube(const DataNode& part) {
    const bool closed = part.Get("closed", false);
    const auto points = part.Get<std::vector<Vec3>>("tube");
    RequirePoints(part["tube"], points.size(), 2);
    const std::vector<float> radii = ReadRadii(part["radius"], points.size());

    // The radius rides along as a fourth coordinate, so that it is rounded with the path.
    std::vector<Vec4> path;
    for (std::size_t point = 0; point < points.size(); ++point)
        path.emplace_back(points[point], radii[point]);
    path = Rounded(part, path, closed);
    const std::size_t count = path.size();
    // Counted again after rounding, as the loops below run over the rounded path. A loop needs a
    // third point to enclose anything.
    RequirePoints(part["tube"], count, closed ? 3 : 2);

    // The direction from one point to the next, leaving out the radius. An open path has no side
    // after its last point and gets zero there, so in the sum below each end ring faces squarely
    // along its only side.
    const auto heading = [&](std::size_t side) {
        return closed || side + 1 < count ? Normalized(Vec3(path[(side + 1) % count] - path[side])) : Vec3{};
    };
    const Outline circle = Circle(ReadSides(part, kTubeSides));
    // Stretches the ring across the path before the radius scales it: (1, 0.5) with a radius of
    // 0.2 reaches 0.2 one way and 0.1 the other.
    const Vec2 section = part.Get("section", Vec2(1));

    Loft loft{.capped = !closed};
    Quat frame = kNoRotation;
    for (std::size_t point = 0; point < count; ++point) {
        // Each ring is turned as little as possible from the one before, so that the tube does not twist.
        const Vec3 along = Normalized(heading((point + count - 1) % count) + heading(point));
        frame = point == 0 ? LookRotation(along) : FromToRotation(frame * kForward, along) * frame;
        std::vector<Vec3>& ring = loft.rings.emplace_back();
        for (const Vec2 out : circle)
            ring.push_back(Vec3(path[point]) + frame * Vec3(out * section * path[point].w, 0));
    }
    // The last side needs a ring to end on: four points make five rings.
    if (closed)
        loft.rings.push_back(loft.rings.front());
    return loft;
}

Loft ReadExtrusion(const DataNode& part) {
    Outline outline = Rounded(part, part.Get<Outline>("extrude"), true);
    RequirePoints(part["extrude"], outline.size(), 3);
    // The outline may be drawn either way round; from here on it runs as `Rectangle` and `Circle`
    // do.
    if (SignedArea(outline) < 0)
        std::ranges::reverse(outline);
    const float depth = ReadLength(part["depth"]);
    return Extrude(outline, depth, ReadBevel(part, depth));
}

Loft ReadDecal(const DataNode& part) {
    const auto size = part.Get<Vec2>("decal");
    if (size.x <= 0 || size.y <= 0)
        part["decal"].Fail("must be above 0");
    return {.rings = {RingAt(Rounded(part, Rectangle(size), true), 0)}, .uvMode = UvMode::Fit};
}

// Each list names just what its reader looks up besides the kind's own field, so the two must
// change together.
constexpr SolidKind kKinds[] = {
    {"box", "bevel round taper", ReadBox},
    {"cylinder", "height bevel sides", ReadCylinder},
    {"sphere", "sides", ReadSphere},
    {"lathe", "round sides", ReadLathe},
    {"tube", "radius round sides section closed", ReadTube},
    {"extrude", "depth bevel round", ReadExtrusion},
    {"decal", "round", ReadDecal},
};

} // namespace

std::span<const SolidKind> SolidKinds() {
    return kKinds;
}

Loft ReadSolid(const SolidKind& kind, const DataNode& part) {
    Loft loft = kind.read(part);
    // After the reader, so that a part's own `uv` can replace the mode that `ReadDecal` chose.
    part.Read("crease", loft.crease);
    part.Read("uv", loft.uvMode);
    if (const DataNode* region = part.Find("region")) {
        const auto corners = region->As<std::vector<Vec2>>();
        if (corners.size() != 2)
            region->Fail("must be two corners, such as [[0, 0], [0.5, 1]]");
        loft.region = {corners[0], corners[1]};
    }
    return loft;
}

} // namespace drennholt
