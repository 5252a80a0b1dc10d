#pragma once

#include "platform/math/types.h"

#include <gtest/gtest.h>

namespace testing_support {

// Each axis of `actual` within `tolerance` of `expected`; a failure names the axis that is off.
inline void ExpectNear(const platform::Vector3& actual, const platform::Vector3& expected,
                       float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace testing_support
