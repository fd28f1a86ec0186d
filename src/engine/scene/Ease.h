#pragma once

namespace drennholt {

// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

struct Easing {
    Ease ease = Ease::OutQuad;
    /// How far a back ease overshoots, or how wide an elastic one swings.
    float overshootOrAmplitude = 1.70158f;
    /// Of an elastic ease's swing, as a fraction of the whole.
    float period = 0.3f;

    /// Exactly 0 at 0 and exactly 1 at 1.
    float operator()(float t) const;
};

} // namespace drennholt
