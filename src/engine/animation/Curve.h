#pragma once

#include "engine/core/DataNode.h"

#include <vector>

namespace drennholt {

/// One number over the length of a clip. It passes smoothly through its keys and never overshoots them.
///
///     12                      # held throughout
///     [-30, 0, 25, 10]        # evenly spaced; a loop returns to the first by itself
///     {0: 0, 0.2: 80, 1: 0}   # at these fractions of the clip
class Curve {
public:
    Curve(float constant = 0) : keys{{0, constant}} {}
    Curve(const DataNode& data, bool loops);

    /// `phase` runs from 0 to 1.
    float operator()(float phase) const;

private:
    struct Key {
        float phase;
        float value;
        float slope = 0;
    };

    void ReadKeys(const DataNode& data, bool loops);
    void FindSlopes(bool loops);

    std::vector<Key> keys;
};

/// A field's name as a fraction of a clip. Fails unless it is a number from 0 to 1.
float PhaseOf(const DataNode& field);

} // namespace drennholt
