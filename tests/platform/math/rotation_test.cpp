#include "platform/math/rotation.h"
#include "support/expect_near.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using testing_support::ExpectNear;

TEST(Rotation, AxesFollowTheWorldConvention) {
    // Positive yaw turns right (+Z towards +X), positive pitch looks down, roll turns +X towards +Y.
    ExpectNear(QuaternionFromEuler({0, 90, 0}) * kForward, {1, 0, 0});
    ExpectNear(QuaternionFromEuler({90, 0, 0}) * kForward, {0, -1, 0});
    ExpectNear(QuaternionFromEuler({0, 0, 90}) * kRight, {0, 1, 0});
    // Roll first, then pitch, then yaw.
    const Quaternion combined = QuaternionFromEuler({30, 40, 50});
    const Quaternion manual =
        QuaternionFromEuler({0, 40, 0}) * QuaternionFromEuler({30, 0, 0}) * QuaternionFromEuler({0, 0, 50});
    ExpectNear(combined * Vector3(0.3f, 0.5f, 0.8f), manual * Vector3(0.3f, 0.5f, 0.8f));
}

TEST(Rotation, EulerRoundTripsIntoZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{89, 45, 0}, {89, 45, 0}},
    };
    for (const Case& c : cases) ExpectNear(EulerFromQuaternion(QuaternionFromEuler(c.in)), c.out, 1e-2f);
    // Straight down: yaw and roll share an axis; the direction is what must survive.
    const Quaternion down = QuaternionFromEuler({90, 30, 20});
    ExpectNear(QuaternionFromEuler(EulerFromQuaternion(down)) * kForward, down * kForward);
}

TEST(Rotation, LookRotationPointsForwardAlongTheDirection) {
    ExpectNear(LookRotation({1, 0, 0}) * kForward, {1, 0, 0});
    ExpectNear(LookRotation({0, 0, -1}) * kUp, {0, 1, 0});
    ExpectNear(LookRotation({0, -1, 0}) * kForward, {0, -1, 0});
}

}  // namespace
}  // namespace platform
