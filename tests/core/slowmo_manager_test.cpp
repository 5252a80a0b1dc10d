// The slow-motion moment on real time: its length, one moment for hits in quick succession, a zero-length
// ease, a pause overwritten by the ease, and the scene's own time scale returned to.
#include "core/slowmo_manager.h"

#include "core/event_manager.h"
#include "platform/scene/engine.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

struct SlowmoWorld {
    platform::Engine engine;
    EventManager* bus = nullptr;
    SlowmoManager* slowmo = nullptr;

    explicit SlowmoWorld(float sceneTimeScale = 1) {
        engine.time().SetTimeScale(sceneTimeScale);
        bus = &engine.CreateGameObject("EventManager").AddComponent<EventManager>();
        slowmo = &engine.CreateGameObject("Slow Motion").AddComponent<SlowmoManager>();
        engine.Frame(0.02);
    }
    float scale() { return engine.time().timeScale(); }
    // Frames of 0.02 s real time, with the time scale after each.
    std::vector<float> Frames(int n) {
        std::vector<float> scales;
        for (int i = 0; i < n; ++i) {
            engine.Frame(0.02);
            scales.push_back(scale());
        }
        return scales;
    }
    // Real seconds from now until the moment is over.
    double RunOut() {
        double t = 0;
        while (slowmo->isSlowMotionActive && t < 10) {
            engine.Frame(0.02);
            t += 0.02;
        }
        return t;
    }
};

TEST(SlowmoManager, OneMomentEasesToTheSlowScaleHoldsAndEasesBackInAbout1_15RealSeconds) {
    SlowmoWorld w;
    w.bus->OnTriggerSlowmo.Raise();
    EXPECT_TRUE(w.slowmo->isSlowMotionActive);
    EXPECT_FLOAT_EQ(w.scale(), 1);  // the first step writes the start value
    float lowest = 1;
    double held = 0, t = 0;
    while (w.slowmo->isSlowMotionActive && t < 5) {
        w.engine.Frame(0.02);
        t += 0.02;
        lowest = std::min(lowest, w.scale());
        if (w.scale() == 0.2f) held += 0.02;
    }
    EXPECT_NEAR(t, 1.15, 0.05);
    EXPECT_FLOAT_EQ(lowest, 0.2f);
    EXPECT_NEAR(held, 0.5, 0.05);
    EXPECT_FLOAT_EQ(w.scale(), 1);
}

TEST(SlowmoManager, HitsInQuickSuccessionGiveOneMomentAndALaterHitANewOne) {
    SlowmoWorld w;
    w.bus->OnTriggerSlowmo.Raise();
    w.Frames(5);
    w.bus->OnTriggerSlowmo.Raise();  // during the ease in
    w.Frames(20);
    w.bus->OnTriggerSlowmo.Raise();  // while held
    EXPECT_NEAR(w.RunOut() + 0.5, 1.15, 0.05);
    EXPECT_FLOAT_EQ(w.scale(), 1);
    w.bus->OnTriggerSlowmo.Raise();
    EXPECT_TRUE(w.slowmo->isSlowMotionActive);
    EXPECT_NEAR(w.RunOut(), 1.15, 0.05);
}

TEST(SlowmoManager, AZeroLengthEaseSetsTheTargetAtOnce) {
    SlowmoWorld w;
    w.slowmo->transitionInDuration = 0;
    w.slowmo->transitionOutDuration = 0;
    w.slowmo->TriggerSlowMotion();
    EXPECT_FLOAT_EQ(w.scale(), 0.2f);
    EXPECT_NEAR(w.RunOut(), 0.5, 0.03);
    EXPECT_FLOAT_EQ(w.scale(), 1);
}

TEST(SlowmoManager, APauseDuringTheEaseIsOverwrittenByItsNextStep) {
    SlowmoWorld w;
    w.slowmo->TriggerSlowMotion();
    w.Frames(40);  // into the ease back (0.15 + 0.5 s)
    w.engine.time().SetTimeScale(0);
    const std::vector<float> after = w.Frames(1);
    EXPECT_GT(after[0], 0.2f);
    w.RunOut();
    EXPECT_FLOAT_EQ(w.scale(), 1);
}

TEST(SlowmoManager, ReturnsToTheTimeScaleTheSceneStartedWith) {
    SlowmoWorld w(0.5f);
    EXPECT_FLOAT_EQ(w.slowmo->originalTimeScale, 0.5f);
    for (int moment = 0; moment < 2; ++moment) {
        w.bus->OnTriggerSlowmo.Raise();
        w.RunOut();
        EXPECT_FLOAT_EQ(w.scale(), 0.5f);
    }
}

}  // namespace
}  // namespace game
