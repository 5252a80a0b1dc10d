/*
 * Turns an elapsed fraction into eased progress. Evaluate settles Step and both ends first, so the
 * formulas in its switch only shape the values between 0 and 1 and need not hit the ends exactly.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // about 10% overshoot
// Multiplies 10t inside the sine, so one full wave takes 3 units of 10t, or 0.3 of the tween. The
// in-out factor works on 20t, giving 4.5 / 20 = 0.225.
constexpr float kElasticPeriod = 2 * kPi / 3;
constexpr float kInOutElasticPeriod = 2 * kPi / 4.5f;

// Four parabolas of equal steepness, each shifted to its own centre and raised so that neighbours
// meet at 1. At t = 1/d the first gives n / d² = 1 and the second 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    if (ease == Ease::Step) return t > 0 ? 1.0f : 0.0f;
    if (t <= 0) return 0;
    // Pins the end exactly: the OutElastic formula alone would give about 1.0005 at t = 1.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InBack:
            // The squared term wins early, so the curve first dips below 0: t = 0.5 gives about
            // 0.338 - 0.425 = -0.088.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InElastic:
            return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * kElasticPeriod);
        case Ease::OutElastic:
            return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * kElasticPeriod) + 1;
        case Ease::InOutElastic:
            return t < 0.5f
                       ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * kInOutElasticPeriod)) / 2
                       : std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * kInOutElasticPeriod) / 2 + 1;
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::Step:
            return 1;
    }
    // Reached only by a value that is no enumerator, which then eases linearly.
    return t;
}

}  // namespace platform
