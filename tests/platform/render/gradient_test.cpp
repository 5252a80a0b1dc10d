#include "platform/render/gradient.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct GradientCase {
    float t;
    Color expected;
};

TEST(Gradient, BlendsColourAndAlphaKeysSeparatelyAndClampsOutsideThem) {
    Gradient g;
    // Keys out of order on purpose: authors do not sort them.
    g.colorKeys = {{{0, 0, 1, 1}, 1.0f}, {{1, 0, 0, 1}, 0.2f}, {{0, 1, 0, 1}, 0.6f}};
    g.alphaKeys = {{1.0f, 0.0f}, {0.0f, 0.5f}};
    const GradientCase cases[] = {
        {-1.0f, {1, 0, 0, 1}},                                   // before everything: first keys, t clamped
        {0.0f, {1, 0, 0, 1}},          {0.2f, {1, 0, 0, 0.6f}},  // on a colour key, alpha between its keys
        {0.4f, {0.5f, 0.5f, 0, 0.2f}},                           // halfway red -> green
        {0.5f, {0.25f, 0.75f, 0, 0}},                            // on the last alpha key
        {0.8f, {0, 0.5f, 0.5f, 0}},                              // past the last alpha key: it holds
        {1.0f, {0, 0, 1, 0}},          {3.0f, {0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        const Color got = g.Evaluate(c.t);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << "t " << c.t;
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << "t " << c.t;
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << "t " << c.t;
        EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << "t " << c.t;
    }
}

TEST(Gradient, EmptyIsOpaqueWhiteAndFixedModeStepsToTheNextKey) {
    EXPECT_EQ(Gradient{}.Evaluate(0.3f), (Color{1, 1, 1, 1}));
    Gradient g = Gradient::Between({0, 0, 0, 0}, {1, 1, 1, 1});
    EXPECT_NEAR(g.Evaluate(0.25f).r, 0.25f, 1e-6f);
    EXPECT_NEAR(g.Evaluate(0.25f).a, 0.25f, 1e-6f);
    g.mode = GradientMode::Fixed;
    EXPECT_EQ(g.Evaluate(0.25f), (Color{1, 1, 1, 1}));
    EXPECT_EQ(g.Evaluate(0.0f), (Color{0, 0, 0, 0}));
}

}  // namespace
}  // namespace platform
