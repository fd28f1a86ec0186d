#pragma once

#include "engine/animation/Curve.h"
#include "engine/scene/Component.h"

namespace drennholt {

/// Knobs for tuning the quota by hand, kept beside the round controller. The quota itself follows the
/// rules of `QuotaRules.h`, which read none of these.
class QuotaSettings : public Component {
public:
    int startingQuota = 300;
    int startingCredits = 60;
    int deadlineDaysAmount = 4;
    float increaseSteepness = 4;
    float baseIncrease = 200;
    float randomizerMultiplier = 1;
    Curve randomizerCurve;
};

} // namespace drennholt
