#pragma once

#include "engine/scene/Routine.h"

namespace drennholt {

/// The upgrade that makes the first seconds of a sprint faster, about once a minute.
class SprintBoost {
public:
    bool IsAvailable() const { return level > 0 && available; }
    /// The boost, and the rest after it.
    Routine Use();
    /// On the sprinting speed.
    float Factor() const { return factor; }

    int level = 0;

private:
    bool available = true;
    float factor = 1;
};

} // namespace drennholt
