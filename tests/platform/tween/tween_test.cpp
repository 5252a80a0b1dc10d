/*
 * Runs tweens inside an Engine, advancing it frame by frame and reading the animated floats,
 * transforms and image alpha afterwards. Expected values come from frame counts times 0.02 s, so
 * 50 frames make one second. Interpolated values are compared with a tolerance but final ones
 * exactly, since a finished tween must leave no rounding error behind.
 */
#include "platform/tween/tween.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/ui_image.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

struct TweenWorld {
    Engine engine;
    // Initialized from engine, so it must stay declared after it.
    GameObject& object = engine.CreateGameObject("target");
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    float scale() const { return object.transform().localScale().x; }
};

TEST(TweenTest, FloatFollowsItsEaseAndLandsExactlyOnTheEnd) {
    TweenWorld w;
    float linear = 0, outQuad = 0;
    Tween::To(&w.object, linear, 10, 1).SetEase(Ease::Linear);
    Tween::To(&w.object, outQuad, 10, 1);  // the default ease
    // 25 frames are 0.5 s, half the duration: linear gives 5, while the default ease gives 7.5, as
    // OutQuad does with 0.5 * (2 - 0.5) = 0.75 of the way.
    w.Frames(25);
    EXPECT_NEAR(linear, 5, 1e-3);
    EXPECT_NEAR(outQuad, 7.5, 1e-3);
    w.Frames(25);
    EXPECT_EQ(linear, 10);
    EXPECT_EQ(outQuad, 10);
}

TEST(TweenTest, StepEaseSnapsToTheEndAtTheFirstStepAndCompletesAfterTheDuration) {
    TweenWorld w;
    w.object.transform().SetLocalScale(Vector3(0));
    int completed = 0;
    Tween t = Tween::Scale(w.object, 1, 1).SetEase(Ease::Step).OnComplete([&] { ++completed; });
    w.Frames(1);
    EXPECT_EQ(w.object.transform().localScale(), Vector3(1));
    EXPECT_TRUE(t.IsActive());
    // 49 frames so far make 0.98 s, so the tween still runs though its value is final. The next
    // two reach 1.02 s, past the end even if the summed frame times round down.
    w.Frames(48);
    EXPECT_EQ(completed, 0);
    w.Frames(2);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST(TweenTest, PunchShakesTheScaleAndReturnsExactlyToItsStart) {
    for (float elasticity : {1.0f, 0.0f}) {
        TweenWorld w;
        w.object.transform().SetLocalScale(Vector3(2));
        Tween::PunchScale(w.object, Vector3(0.5f), 0.5f, 10, elasticity).SetEase(Ease::Linear);
        float highest = 2, lowest = 2;
        // Stops at 0.48 s of the 0.5 s punch, so the extremes are taken while it still shakes.
        // With elasticity 0 the scale stays on the punched side of its start; with 1 it also
        // swings below it.
        for (int i = 0; i < 24; ++i) {
            w.Frames(1);
            highest = std::max(highest, w.scale());
            lowest = std::min(lowest, w.scale());
        }
        EXPECT_GT(highest, 2.2f) << elasticity;
        if (elasticity == 0) {
            EXPECT_GE(lowest, 2.0f);
        } else {
            EXPECT_LT(lowest, 1.9f);
        }
        w.Frames(2);
        EXPECT_EQ(w.object.transform().localScale(), Vector3(2)) << elasticity;
    }
}

TEST(TweenTest, OnCompleteRunsOnceAndAChainedTweenStartsWhereTheFirstEnded) {
    TweenWorld w;
    auto& image = w.object.AddComponent<UiImage>();
    image.SetAlpha(0);
    int fadedIn = 0;
    Tween::Fade(image, 1, 0.1f).OnComplete([&] {
        ++fadedIn;
        Tween::Fade(image, 0, 1).SetEase(Ease::Linear);
    });
    // The 0.1 s fade ends within these frames, and its callback starts the second fade from the
    // alpha of 1 just reached.
    w.Frames(5);
    EXPECT_EQ(fadedIn, 1);
    EXPECT_EQ(image.alpha(), 1);
    w.Frames(25);  // half of the fade out, counted from its first step
    EXPECT_NEAR(image.alpha(), 0.5f, 1e-3);
    w.Frames(30);
    EXPECT_EQ(image.alpha(), 0);
    EXPECT_EQ(fadedIn, 1);
}

TEST(TweenTest, DelayHoldsTheValueAndTheStartIsReadWhenItEnds) {
    TweenWorld w;
    Tween::MoveY(w.object, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    // 0.4 s, still inside the 0.5 s delay; the five frames after the move use up the rest of it.
    w.Frames(20);
    w.object.transform().SetPosition({0, 4, 0});  // moved during the delay: the tween starts from here
    w.Frames(5);
    EXPECT_NEAR(w.object.transform().position().y, 4, 1e-4);
    w.Frames(25);
    EXPECT_NEAR(w.object.transform().position().y, 4 + 6 * 0.5f, 1e-3);
    w.Frames(30);
    EXPECT_EQ(w.object.transform().position(), Vector3(0, 10, 0));
}

TEST(TweenTest, TweenDiesWithItsTargetWithoutCompleting) {
    TweenWorld w;
    auto holder = std::make_unique<GameObject>("panel");
    GameObject& panel = w.engine.AddRoot(std::move(holder));
    float value = 0;
    bool completed = false;
    Tween t = Tween::To(&panel, value, 1, 1).OnComplete([&] { completed = true; });
    Tween::Scale(panel, 3, 1);
    w.Frames(10);
    w.engine.Destroy(panel);
    w.Frames(1);  // the object still answers until the end of this frame
    const float reached = value;
    w.Frames(60);  // the scale tween would write through a dead transform if it were still running
    EXPECT_EQ(value, reached);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(w.engine.Service<TweenService>().activeCount(), 0);
}

TEST(TweenTest, KillByTargetStopsOnlyThatTargetAndCanComplete) {
    TweenWorld w;
    GameObject& other = w.engine.CreateGameObject("other");
    Tween::Scale(w.object, 5, 1);
    int otherDone = 0;
    Tween::Scale(other, 5, 1).OnComplete([&] { ++otherDone; });
    w.Frames(5);
    const float frozen = w.scale();
    // Kill returns how many tweens it stopped. Without complete the scale stays where it was; with
    // it, as for other below, it jumps to the end and runs OnComplete.
    EXPECT_EQ(Tween::Kill(w.object), 1);
    w.Frames(5);
    EXPECT_EQ(w.scale(), frozen);
    EXPECT_GT(other.transform().localScale().x, 1);
    EXPECT_EQ(Tween::Kill(other, /*complete=*/true), 1);
    EXPECT_EQ(other.transform().localScale(), Vector3(5));
    EXPECT_EQ(otherDone, 1);
}

TEST(TweenTest, UnderTimeScaleZeroOnlyRealTimeTweensMove) {
    TweenWorld w;
    w.engine.time().SetTimeScale(0);
    float game = 0, real = 0;
    Tween::To(&w.object, game, 1, 0.5f);
    bool realDone = false;
    Tween::To(&w.object, real, 1, 0.5f).SetUpdate(true).OnComplete([&] { realDone = true; });
    // 0.6 s of real time finishes the 0.5 s tween that ignores the time scale. The other gets no
    // time at all and needs its whole duration once the scale is back at 1.
    w.Frames(30);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    EXPECT_TRUE(realDone);
    w.engine.time().SetTimeScale(1);
    w.Frames(30);
    EXPECT_EQ(game, 1);
}

}  // namespace
}  // namespace platform
