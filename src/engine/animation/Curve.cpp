#include "engine/animation/Curve.h"

#include "engine/core/Text.h"

namespace drennholt {

namespace {

/// The harmonic mean of the slopes on either side, and level at a turning point: this cannot overshoot.
float SlopeBetween(float before, float after) {
    return before * after > 0 ? 2 * before * after / (before + after) : 0;
}

} // namespace

float PhaseOf(const DataNode& field) {
    const auto phase = ParseReal(field.Key());
    if (!phase || *phase < 0 || *phase > 1)
        field.Fail("a time is a fraction of the clip, from 0 to 1");
    return static_cast<float>(*phase);
}

Curve::Curve(const DataNode& data, bool loops) {
    ReadKeys(data, loops);
    if (keys.empty())
        data.Fail("a curve needs a key");
    if (keys.size() == 1)
        return;

    // A loop that spells out both of its ends, as a full turn must, is left as it is.
    if (loops && keys.back().phase - keys.front().phase < 1)
        keys.push_back({keys.front().phase + 1, keys.front().value});
    FindSlopes(loops);
}

void Curve::ReadKeys(const DataNode& data, bool loops) {
    if (data.IsMap()) {
        for (const DataNode& field : data.Fields()) {
            const float phase = PhaseOf(field);
            if (!keys.empty() && phase <= keys.back().phase)
                field.Fail("times must rise");
            keys.push_back({phase, field.As<float>()});
        }
    } else if (data.IsList()) {
        const float spans = std::max(static_cast<float>(data.Items().size()) - (loops ? 0.0f : 1.0f), 1.0f);
        for (const DataNode& item : data.Items())
            keys.push_back({static_cast<float>(keys.size()) / spans, item.As<float>()});
    } else {
        keys.push_back({0, data.As<float>()});
    }
}

void Curve::FindSlopes(bool loops) {
    const auto slopeAfter = [this](std::size_t key) {
        return (keys[key + 1].value - keys[key].value) / (keys[key + 1].phase - keys[key].phase);
    };
    const std::size_t last = keys.size() - 1;
    for (std::size_t key = 1; key < last; ++key)
        keys[key].slope = SlopeBetween(slopeAfter(key - 1), slopeAfter(key));
    if (loops)
        keys.front().slope = keys.back().slope = SlopeBetween(slopeAfter(last - 1), slopeAfter(0));
}

float Curve::operator()(float phase) const {
    // Only a loop reaches past 1, and then what comes before its first key lies on its last span.
    if (phase < keys.front().phase && keys.back().phase > 1)
        phase += 1;

    const auto next = std::ranges::upper_bound(keys, phase, {}, &Key::phase);
    if (next == keys.begin())
        return keys.front().value;
    if (next == keys.end())
        return keys.back().value;

    const Key& from = *std::prev(next);
    const float span = next->phase - from.phase;
    const float t = (phase - from.phase) / span;
    const float bulge = t * (1 - t) * ((1 - t) * from.slope - t * next->slope) * span;
    return Lerp(from.value, next->value, glm::smoothstep(0.0f, 1.0f, t)) + bulge;
}

} // namespace drennholt
