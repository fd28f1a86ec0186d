/*
 * Maps progress from 0 to 1 onto an eased curve. Only the "in" shape of each family is written
 * out; `operator()` derives the other two by mirroring it.
 */
#include "engine/scene/Ease.h"

#include "engine/core/Math.h"

namespace drennholt {

namespace {

// The floors are 1 less a quarter, a sixteenth and a sixty-fourth, so neighbouring arcs meet at 1.
// At t = 0.5 the offset is 1.375 - 1.5 = -0.125, which gives 0.765625.
float OutBounce(float t) {
    // Four arcs, each a quarter as high as the one before.
    const auto arc = [t](float middle, float floor) {
        const float offset = t * 2.75f - middle;
        return offset * offset + floor;
    };
    if (t < 1 / 2.75f)
        return arc(0, 0);
    if (t < 2 / 2.75f)
        return arc(1.5f, 0.75f);
    return t < 2.5f / 2.75f ? arc(2.25f, 0.9375f) : arc(2.625f, 0.984375f);
}

float InElastic(float t, float amplitude, float period) {
    // Below 1, the arcsine would have no value. The phase makes the curve reach exactly 1 at t =
    // 1.
    amplitude = std::max(amplitude, 1.0f);
    const float phase = std::asin(1 / amplitude);
    return -amplitude * std::exp2(10 * (t - 1)) * std::sin((t - 1) * 2 * kPi / period - phase);
}

float EaseIn(const Easing& easing, Ease in, float t) {
    const float overshoot = easing.overshootOrAmplitude;
    switch (in) {
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::InQuad: return t * t;
    case Ease::InCubic: return t * t * t;
    case Ease::InQuart: return t * t * t * t;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::InExpo: return std::exp2(10 * (t - 1));
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::InElastic: return InElastic(t, easing.overshootOrAmplitude, easing.period);
    case Ease::InBack: return t * t * ((overshoot + 1) * t - overshoot);
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    default: return t;
    }
}

} // namespace

float Easing::operator()(float t) const {
    // The ends skip the formulas, as some miss them: InExpo would give about 0.001 at 0.
    if (t <= 0 || t >= 1 || ease == Ease::Linear)
        return Clamp01(t);

    // After Linear the eases come in threes, and the second and third are the first one turned about.
    const int variant = (static_cast<int>(ease) - 1) % 3;
    // OutCubic is 8, so its variant is 7 % 3 = 1 and 8 - 1 = 7 is InCubic. New eases must keep to
    // the threes.
    const auto in = [&](float x) {
        return EaseIn(*this, static_cast<Ease>(static_cast<int>(ease) - variant), x);
    };
    if (variant == 0)
        return in(t);
    if (variant == 1)
        return 1 - in(1 - t);
    // InOutQuad at 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

} // namespace drennholt
