/*
 * Drives one light's intensity first through the by-name operation call and then through the
 * method itself, each check starting from the value the one before it left.
 */
#include "platform/render/light.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Light, SetIntensityIsANamedOperationTakingFloatsAndWholeNumbers) {
    // A slider's "value" binding passes a float; scenario scripts may pass whole numbers.
    Engine engine;
    Light& light = engine.CreateGameObject("Sun").AddComponent<Light>();
    ASSERT_TRUE(light.CallOperation("SetIntensity", OpArgument{0.25f}));
    EXPECT_FLOAT_EQ(light.intensity, 0.25f);
    ASSERT_TRUE(light.CallOperation("SetIntensity", OpArgument{2}));
    EXPECT_FLOAT_EQ(light.intensity, 2);
    light.SetIntensity(-1);
    EXPECT_FLOAT_EQ(light.intensity, 0) << "no negative light";
    // Text is refused: the call returns false and the intensity keeps the 0 left by the clamped
    // -1.
    EXPECT_FALSE(light.CallOperation("SetIntensity", OpArgument{std::string("bright")}));
    EXPECT_FLOAT_EQ(light.intensity, 0);
}

}  // namespace
}  // namespace platform
