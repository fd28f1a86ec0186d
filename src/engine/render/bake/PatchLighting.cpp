#include "engine/render/bake/PatchLighting.h"

#include "engine/render/Noise.h"
#include "engine/render/Shading.h"

#include <unordered_map>

namespace drennholt {

namespace {

/// Rays start this far off a surface, clear of it and of what is pasted on it.
constexpr float kLift = 0.03f;
/// Less of a lamp than this is not worth a ray.
constexpr float kFaintest = 0.002f;
constexpr int kPenumbraRays = 8;

constexpr int kCornerRays = 8;
constexpr float kCornerReach = 0.9f;
constexpr float kCornerDarkness = 1.9f;
constexpr float kDarkestCorner = 0.2f;
/// Corners take this much from lamplight too, which is not true but makes things stand on the floor.
constexpr float kCornerShareOfLamps = 0.75f;

/// The bounce changes slowly, so it is looked up only this often, and this far out in the room.
constexpr float kBounceSpacing = 0.9f;
constexpr float kBounceLift = 0.15f;

struct Point {
    Vec3 position;
    Vec3 normal;
};

/// Where each vertex's light is measured: a little way into its triangles, since the vertex itself is often
/// buried in a neighbour, as the top of a leg is in its table.
std::vector<Point> VertexPoints(const Mesh& mesh) {
    constexpr float kFurthest = 0.08f;
    std::vector<Vec4> centres(mesh.vertices.size(), Vec4(0));
    for (std::size_t first = 0; first < mesh.indices.size(); first += 3) {
        const std::span corners(&mesh.indices[first], 3);
        for (const std::uint32_t vertex : corners)
            for (const std::uint32_t neighbour : corners)
                centres[vertex] += Vec4(mesh.vertices[neighbour].position, 1);
    }
    std::vector<Point> points;
    for (std::size_t index = 0; index < centres.size(); ++index) {
        const Vertex& vertex = mesh.vertices[index];
        const Vec3 inward = MoveTowards(vertex.position, Vec3(centres[index]) / centres[index].w, kFurthest);
        points.push_back({inward + vertex.normal * kLift, vertex.normal});
    }
    return points;
}

Point ChartPoint(const Chart& chart, Vec2 texel) {
    return {chart.PointAt(texel) + chart.normal * kLift, chart.normal};
}

float Unshadowed(const LampLight& lamp, const Point& point, bool twoSided) {
    const float facing = glm::dot(point.normal, Normalized(lamp.position - point.position));
    return facing > 0 || twoSided ? std::abs(facing) * lamp.StrengthAt(point.position) : 0;
}

/// How much of one lamp each point of a chart sees. Every other point is tried with one ray, and only where
/// those disagree, at the edge of a shadow, is the whole lamp looked at.
class ChartShadow {
public:
    ChartShadow(const Chart& chart, const LampLight& lamp, const LightBlockers& walls)
        : chart(chart), lamp(lamp), walls(walls) {
        const Vec2 centre = chart.TexelAt(lamp.position);
        const Vec2 reach = lamp.range / Vec2(Length(chart.across), Length(chart.down));
        first = glm::max(centre - reach, Vec2(0));
        last = glm::min(glm::ivec2(centre + reach) + 1, chart.size - 1);
        coarseSize = (last - first + 1) / 2 + 1;
        coarse.resize(coarseSize.x * coarseSize.y);
    }

    float SeenFrom(glm::ivec2 texel) {
        const glm::ivec2 low = glm::max(texel - first - 1, 0) / 2;
        const glm::ivec2 high = glm::min((texel - first) / 2 + 1, coarseSize - 1);
        const bool seen = SeenFromCoarse(low);
        for (int y = low.y; y <= high.y; ++y)
            for (int x = low.x; x <= high.x; ++x)
                if (SeenFromCoarse({x, y}) != seen)
                    return Penumbra(texel);
        return seen ? 1 : 0;
    }

    /// The corners of the part of the chart that the lamp may reach.
    glm::ivec2 first;
    glm::ivec2 last;

private:
    bool SeenFromCoarse(glm::ivec2 at) {
        std::optional<bool>& seen = coarse[at.y * coarseSize.x + at.x];
        if (!seen)
            seen = !walls.Block(ChartPoint(chart, glm::min(first + 2 * at, last)).position, lamp.position);
        return *seen;
    }

    float Penumbra(Vec2 texel) const {
        // Rays also leave from all over the texel, or a sharp shadow would have steps in it.
        constexpr float kJitter = 0.6f;
        int seen = 0;
        for (int ray = 0; ray < kPenumbraRays; ++ray) {
            const Vec2 jitter = PointOnDisc(ray * 3 % kPenumbraRays, kPenumbraRays) * kJitter;
            const Point from = ChartPoint(chart, glm::clamp(texel + jitter, Vec2(0), Vec2(chart.size - 1)));
            seen += walls.Block(from.position, lamp.PointOnLamp(ray, kPenumbraRays)) ? 0 : 1;
        }
        return static_cast<float>(seen) / kPenumbraRays;
    }

    const Chart& chart;
    const LampLight& lamp;
    const LightBlockers& walls;
    glm::ivec2 coarseSize;
    std::vector<std::optional<bool>> coarse;
};

void LightChart(Patch& patch, const LampLight& lamp, const LightBlockers& walls) {
    const Chart& chart = *patch.chart;
    if (glm::dot(lamp.position - chart.origin, chart.normal) <= 0 && !patch.material->twoSided)
        return;
    ChartShadow shadow(chart, lamp, walls);
    for (int y = shadow.first.y; y <= shadow.last.y; ++y)
        for (int x = shadow.first.x; x <= shadow.last.x; ++x) {
            const float strength = Unshadowed(lamp, ChartPoint(chart, {x, y}), patch.material->twoSided);
            if (strength > kFaintest)
                patch.light[chart.IndexOf({x, y})] += lamp.light * (strength * shadow.SeenFrom({x, y}));
        }
}

/// From `kDarkestCorner` up to 1, out in the open.
float Openness(const Point& point, const LightBlockers& walls) {
    static const auto kDirections = [] {
        std::array<Vec3, kCornerRays> directions;
        for (int ray = 0; ray < kCornerRays; ++ray) {
            // In opposite pairs, so that a corner is as dark whichever way it faces.
            const float angle = 2 * kPi * (ray + 0.5f) / kCornerRays;
            directions[ray] = glm::normalize(Vec3(std::cos(angle), std::sin(angle), ray % 2 ? 0.4f : 1.0f));
        }
        return directions;
    }();

    const Vec3 right = Normalized(glm::cross(point.normal, std::abs(point.normal.y) < 0.9f ? kUp : kRight));
    const Mat3 frame(right, glm::cross(point.normal, right), point.normal);
    Bounds around{point.position, point.position};
    for (const Vec3 direction : kDirections)
        around.Include(point.position + frame * direction * kCornerReach);
    if (!walls.MayTouch(around))
        return 1;

    float closed = 0;
    for (const Vec3 direction : kDirections)
        if (const auto hit = walls.Cast({point.position, frame * direction}, kCornerReach)) {
            const float nearness = 1 - hit->distance / kCornerReach;
            closed += nearness * nearness / kCornerRays;
        }
    return Lerp(kDarkestCorner, 1.0f, std::exp(-closed * kCornerDarkness / (1 - kDarkestCorner)));
}

Vec4 BounceOn(const LightProbe& probe, Vec3 normal) {
    const Vec3 light = probe.light.Evaluate(normal);
    return {light, Brightness(light) * probe.flickerShare};
}

std::vector<Vec4> ChartBounce(const Chart& chart, const LightProbes& bounce, const LightBlockers& walls) {
    const Vec2 span(chart.size - 1);
    const glm::ivec2 cells =
        glm::ceil(span * Vec2(Length(chart.across), Length(chart.down)) / kBounceSpacing);
    std::vector<Vec4> coarse;
    for (int y = 0; y <= cells.y; ++y)
        for (int x = 0; x <= cells.x; ++x) {
            const Vec3 point = chart.PointAt(Vec2(x, y) / Vec2(cells) * span) + chart.normal * kBounceLift;
            coarse.push_back(BounceOn(bounce.Sample(point, walls), chart.normal));
        }

    std::vector<Vec4> fine;
    for (int y = 0; y < chart.size.y; ++y)
        for (int x = 0; x < chart.size.x; ++x) {
            const Vec2 at = Vec2(x, y) / span * Vec2(cells);
            const glm::ivec2 cell = glm::min(glm::ivec2(at), cells - 1);
            const Vec2 t = at - Vec2(cell);
            const Vec4* upper = &coarse[cell.y * (cells.x + 1) + cell.x];
            const Vec4* lower = upper + cells.x + 1;
            fine.push_back(Lerp(Lerp(upper[0], upper[1], t.x), Lerp(lower[0], lower[1], t.x), t.y));
        }
    return fine;
}

/// Lets the crowded vertices of a prop share what takes rays to find out.
template <class Value>
class ByCell {
public:
    explicit ByCell(float cellSize) : scale(1 / cellSize) {}

    /// `side` tells apart up to eight values in one cell.
    template <class Find>
    const Value& At(Vec3 position, int side, Find find) {
        constexpr int kBits = 20;
        const glm::u64vec3 cell = glm::ivec3(glm::floor(position * scale)) & ((1 << kBits) - 1);
        const auto [entry, isNew] =
            values.try_emplace((((cell.x << kBits | cell.y) << kBits | cell.z) << 3) + side);
        if (isNew)
            entry->second = find();
        return entry->second;
    }

private:
    float scale;
    std::unordered_map<std::uint64_t, Value> values;
};

/// The side of a cube that faces most nearly that way.
int SideOf(Vec3 normal) {
    const int axis = std::ranges::max({0, 1, 2}, {}, [normal](int which) { return std::abs(normal[which]); });
    return 2 * axis + (normal[axis] < 0 ? 1 : 0);
}

std::vector<Vec4> VertexBounce(std::span<const Point> points, const LightProbes& bounce,
                               const LightBlockers& walls) {
    ByCell<LightProbe> probes(kBounceSpacing * 2 / 3);
    std::vector<Vec4> light;
    for (const Point& point : points) {
        const Vec3 lifted = point.position + point.normal * kBounceLift;
        light.push_back(
            BounceOn(probes.At(lifted, 0, [&] { return bounce.Sample(lifted, walls); }), point.normal));
    }
    return light;
}

std::vector<Point> PointsOf(const Patch& patch) {
    if (!patch.chart)
        return VertexPoints(patch.mesh);
    std::vector<Point> points;
    for (int y = 0; y < patch.chart->size.y; ++y)
        for (int x = 0; x < patch.chart->size.x; ++x)
            points.push_back(ChartPoint(*patch.chart, {x, y}));
    return points;
}

/// A little stronger from some sides, so that even where no lamp reaches one wall can be told from the next.
Vec3 AmbientOn(Vec3 ambient, Vec3 normal) {
    constexpr Vec3 kBias{0.25f, 0.2f, 0.1f};
    return ambient * (1 + glm::dot(normal, kBias));
}

float Mottle(Vec3 position, float amount) {
    if (amount <= 0)
        return 1;
    const float noise = 0.6f * SmoothNoise(position * 0.45f) + 0.4f * SmoothNoise(position * 1.3f);
    const float shade = 1 - amount * glm::smoothstep(0.4f, 0.75f, noise);
    return shade * shade;
}

} // namespace

void AddLampLight(Patch& patch, std::span<const LampLight> lamps, const LightBlockers& walls) {
    const std::vector<Point> points = patch.chart ? std::vector<Point>() : VertexPoints(patch.mesh);
    for (const LampLight& lamp : lamps) {
        if (!lamp.Reaches(patch.mesh.bounds))
            continue;
        if (patch.chart)
            LightChart(patch, lamp, walls);
        for (std::size_t index = 0; index < points.size(); ++index) {
            const float strength = Unshadowed(lamp, points[index], patch.material->twoSided);
            if (strength > kFaintest && !walls.Block(points[index].position, lamp.position))
                patch.light[index] += lamp.light * strength;
        }
    }
}

void AddSoftLight(Patch& patch, Vec3 ambient, const LightProbes& bounce, const LightBlockers& walls,
                  float texelSize) {
    ByCell<float> corners(texelSize);
    const std::vector<Point> points = PointsOf(patch);
    const std::vector<Vec4> bounced =
        patch.chart ? ChartBounce(*patch.chart, bounce, walls) : VertexBounce(points, bounce, walls);
    for (std::size_t index = 0; index < points.size(); ++index) {
        const Point& point = points[index];
        const auto measure = [&] { return Openness(point, walls); };
        const float openness =
            patch.chart ? measure() : corners.At(point.position, SideOf(point.normal), measure);
        const Vec4 soft = Vec4(AmbientOn(ambient, point.normal), 0) + bounced[index];
        Vec4& light = patch.light[index];
        light = light * Lerp(1.0f, openness, kCornerShareOfLamps) + soft * openness;
        light *= Mottle(point.position, patch.material->mottle);
    }
}

} // namespace drennholt
