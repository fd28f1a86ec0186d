/*
 * Reads a moving number from data and traces it over a stroke. The data is a number, a list, or a
 * map that adds wobble and drift to either. Tracing multiplies the line by both sways at every
 * sixteenth sample and interpolates between, so a sway is in proportion to the value.
 */
#include "engine/audio/synth/Contour.h"

namespace drennholt {

namespace {

// In cycles a second. A trace has 48000 / 16 = 3000 steps a second, which leaves 7.5 for each
// cycle at the upper limit.
constexpr Limits kSwayRateLimits{0.01f, 400};

/// A smooth walk between -1 and 1 that comes back to its start after `turns` of them.
class Wander {
public:
    Wander(float turns, Random& random) : stops(static_cast<std::size_t>(std::ceil(turns))) {
        for (float& stop : stops)
            stop = random.Range(-1.0f, 1.0f);
    }

    // The stops wrap around: with 3 turns, turn 3 is back at stop 0. Easing between stops makes
    // the walk level out at each.
    float At(float turn) const {
        if (stops.empty())
            return 0;
        const auto from = static_cast<std::size_t>(turn);
        return Lerp(stops[from % stops.size()], stops[(from + 1) % stops.size()],
                    glm::smoothstep(0.0f, 1.0f, glm::fract(turn)));
    }

private:
    std::vector<float> stops;
};

} // namespace

Contour::Contour(const DataNode& node, Limits limits) {
    if (!node.IsMap()) {
        ReadPoints(node, limits);
        return;
    }
    node.AllowOnly({"value", "wobble", "drift"});
    ReadPoints(node["value"], limits);
    wobble = ReadSway(node.Find("wobble"));
    drift = ReadSway(node.Find("drift"));
}

Contour::Sway Contour::ReadSway(const DataNode* node) {
    if (!node)
        return {};
    node->AllowOnly({"rate", "depth"});
    return {ReadNumber((*node)["rate"], kSwayRateLimits), ReadNumber((*node)["depth"], kFractionLimits)};
}

void Contour::ReadPoints(const DataNode& node, Limits limits) {
    if (!node.IsList()) {
        points.push_back({0, ReadNumber(node, limits)});
        return;
    }
    const auto items = node.Items();
    if (items.size() < 2)
        node.Fail("a line needs at least two points");
    // The first item decides for the whole list: plain numbers are spread evenly over the stroke,
    // and pairs carry their own seconds.
    stretches = !items.front().IsList();
    for (const DataNode& item : items) {
        if (stretches) {
            // Three numbers fall at 0, 0.5 and 1.
            const float fraction = static_cast<float>(points.size()) / static_cast<float>(items.size() - 1);
            points.push_back({fraction, ReadNumber(item, limits)});
            continue;
        }
        if (item.Items().size() != 2)
            item.Fail("a point is [seconds, value]");
        // Times may not run backwards, but two may be equal, which makes the line jump there.
        const Limits later{points.empty() ? 0 : points.back().time, kTimeLimits.max};
        points.push_back({ReadNumber(item.Items()[0], later), ReadNumber(item.Items()[1], limits)});
    }
}

float Contour::Sway::CyclesIn(const Stroke& stroke) const {
    const float cycles = rate * stroke.Seconds();
    return stroke.circular && cycles > 0 ? std::max(std::round(cycles), 1.0f) : cycles;
}

// Holds the first value before the first point and the last value after the last. In between,
// `next` is strictly later than `time`, so the two points never share a time and the division is
// sound.
float Contour::LineAt(float time) const {
    const auto next = std::ranges::find_if(points, [time](const Point& point) { return point.time > time; });
    if (next == points.begin())
        return next->value;
    const Point& last = *std::prev(next);
    if (next == points.end())
        return last.value;
    return Lerp(last.value, next->value, InverseLerp(last.time, next->time, time));
}

Samples Contour::Trace(const Stroke& stroke) const {
    Samples values(stroke.size, points.front().value);
    // A steady number stops here and draws nothing from the stroke's random numbers.
    if (points.size() == 1 && wobble.depth == 0 && drift.depth == 0)
        return values;

    const float wobbles = wobble.CyclesIn(stroke);
    const float drifts = drift.CyclesIn(stroke);
    const Wander wander(drifts, stroke.random);
    const auto valueAt = [&](std::size_t index) {
        const float progress = static_cast<float>(index) / static_cast<float>(stroke.size);
        return LineAt(stretches ? progress : SecondsOf(index)) *
               (1 + wobble.depth * std::sin(2 * kPi * glm::fract(wobbles * progress))) *
               (1 + drift.depth * wander.At(drifts * progress));
    };

    // Each block starts from the value that ended the one before, so there is no step between
    // them. The last may be short: 40 samples make blocks of 16, 16 and 8.
    float from = valueAt(0);
    for (std::size_t start = 0; start < stroke.size; start += kStep) {
        const std::size_t count = std::min(kStep, stroke.size - start);
        const float to = valueAt(start + count);
        for (std::size_t offset = 0; offset < count; ++offset)
            values[start + offset] = Lerp(from, to, static_cast<float>(offset) / static_cast<float>(count));
        from = to;
    }
    return values;
}

} // namespace drennholt
