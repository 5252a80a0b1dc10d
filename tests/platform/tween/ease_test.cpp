/*
 * Checks Evaluate against formulas written here in double precision. Each row of kCases ties an
 * ease to its formula, and one test walks the rows at four times from 0 to 1. Step has no row and
 * gets its own test, with exact equality in place of a tolerance.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace platform {
namespace {

// The classic closed forms (start 0, change 1, duration 1), written apart from the engine's versions.
constexpr double kPi = 3.14159265358979323846;

double Bounce(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
    if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
    return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}

struct Case {
    Ease ease;
    const char* name;
    std::function<double(double)> f;
};

const Case kCases[] = {
    {Ease::Linear, "Linear", [](double t) { return t; }},
    {Ease::InQuad, "InQuad", [](double t) { return t * t; }},
    {Ease::OutQuad, "OutQuad", [](double t) { return -t * (t - 2); }},
    {Ease::InOutQuad, "InOutQuad", [](double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }},
    {Ease::InCubic, "InCubic", [](double t) { return t * t * t; }},
    {Ease::OutCubic, "OutCubic", [](double t) { return (t - 1) * (t - 1) * (t - 1) + 1; }},
    {Ease::InOutCubic, "InOutCubic",
     [](double t) { return t < 0.5 ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1; }},
    {Ease::InSine, "InSine", [](double t) { return -std::cos(t * kPi / 2) + 1; }},
    {Ease::OutSine, "OutSine", [](double t) { return std::sin(t * kPi / 2); }},
    {Ease::InOutSine, "InOutSine", [](double t) { return -0.5 * (std::cos(kPi * t) - 1); }},
    {Ease::InBack, "InBack", [](double t) { return t * t * (2.70158 * t - 1.70158); }},
    {Ease::OutBack, "OutBack",
     [](double t) { return (t - 1) * (t - 1) * (2.70158 * (t - 1) + 1.70158) + 1; }},
    {Ease::InElastic, "InElastic",
     [](double t) {
         // The formula alone gives about -0.0005 at t = 0, well outside the 1e-5 tolerance, so the
         // ends are returned as they are.
         if (t == 0 || t == 1) return t;
         const double p = 0.3, s = p / 4;
         return -(std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPi / p));
     }},
    {Ease::OutElastic, "OutElastic",
     [](double t) {
         if (t == 0 || t == 1) return t;
         const double p = 0.3, s = p / 4;
         return std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
     }},
    {Ease::InOutElastic, "InOutElastic",
     [](double t) {
         if (t == 0 || t == 1) return t;
         // u runs from -1 to 1 and picks the half. At u = 0 the wave is -1, so the growing half
         // ends at 0.5 and the decaying one starts at -0.5 + 1 = 0.5.
         const double p = 0.45, s = p / 4, u = 2 * t - 1;
         const double wave = std::sin((u - s) * 2 * kPi / p);
         return u < 0 ? -0.5 * std::pow(2, 10 * u) * wave : 0.5 * std::pow(2, -10 * u) * wave + 1;
     }},
    {Ease::OutBounce, "OutBounce", Bounce},
};

TEST(EaseTest, MatchesTheClosedFormsAtZeroQuarterHalfAndOne) {
    for (const Case& c : kCases) {
        // These four are exact in binary, so the cast to float changes nothing.
        for (double t : {0.0, 0.25, 0.5, 1.0}) {
            EXPECT_NEAR(Evaluate(c.ease, static_cast<float>(t)), c.f(t), 1e-5) << c.name << " at " << t;
        }
    }
}

TEST(EaseTest, StepIsAtTheEndFromTheFirstInstantOn) {
    EXPECT_EQ(Evaluate(Ease::Step, 0), 0);
    for (float t : {1e-4f, 0.25f, 0.5f, 1.0f}) EXPECT_EQ(Evaluate(Ease::Step, t), 1) << t;
}

}  // namespace
}  // namespace platform
