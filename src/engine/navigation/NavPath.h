#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace drennholt {

struct NavPath {
    enum class Status {
        /// An end is not near a mesh. There are no corners.
        Invalid,
        /// It ends as near to the goal as one can get.
        Partial,
        Complete,
    };

    bool IsValid() const { return status != Status::Invalid; }
    bool IsComplete() const { return status == Status::Complete; }

    Status status = Status::Invalid;
    /// From the start to the end, both included.
    std::vector<Vec3> corners;
};

} // namespace drennholt
