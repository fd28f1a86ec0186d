#pragma once

#include "engine/audio/synth/Fields.h"
#include "engine/audio/synth/Stroke.h"

#include <vector>

namespace drennholt {

/// A number that may move during a stroke: along a line, with a regular wobble and a random drift on top.
class Contour {
public:
    /// The contour is worked out once in this many samples; what is costly to retune does no better.
    static constexpr std::size_t kStep = 16;

    explicit Contour(float constant = 0) : points{{0, constant}} {}
    Contour(const DataNode& node, Limits limits);

    /// Its value at each sample.
    Samples Trace(const Stroke& stroke) const;

private:
    struct Point {
        float time;
        float value;
    };

    struct Sway {
        float rate = 0;
        /// As a fraction of the value.
        float depth = 0;

        /// The whole or partial cycles that a stroke holds.
        float CyclesIn(const Stroke& stroke) const;
    };

    static Sway ReadSway(const DataNode* node);
    void ReadPoints(const DataNode& node, Limits limits);
    float LineAt(float time) const;

    std::vector<Point> points;
    /// The points' times are fractions of the stroke rather than seconds.
    bool stretches = true;
    Sway wobble;
    Sway drift;
};

} // namespace drennholt
