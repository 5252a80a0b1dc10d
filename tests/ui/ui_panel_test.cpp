#include "ui/ui_panel.h"

#include "core/slowmo_manager.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_image.h"
#include "support/hud_world.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testing_support::HudWorld;

float TimeScale(HudWorld& w) {
    return w.engine->time().timeScale();
}

TEST(UIPanel, APausingPanelStopsTimeOnceOpenAndClosingRestartsItAtOnce) {
    HudWorld w;
    UIPanel& panel = w.MakePanel("Pause");
    panel.bgOpacity = 0.5f;
    w.Frames(2);
    panel.Show(true);
    EXPECT_TRUE(panel.content->activeSelf());
    EXPECT_TRUE(panel.bg->gameObject().activeSelf());
    EXPECT_EQ(TimeScale(w), 1) << "time runs while the panel opens";
    w.Frames(2);  // one frame's time with transitionTime 1
    EXPECT_EQ(panel.content->transform().localScale().x, 1);
    EXPECT_NEAR(panel.bg->alpha(), 0.5, 1e-5);
    EXPECT_EQ(TimeScale(w), 0);
    EXPECT_TRUE(panel.pausing());

    panel.Hide();
    EXPECT_EQ(TimeScale(w), 1) << "before the closing animation runs";
    w.Frames(3);
    EXPECT_FALSE(panel.content->activeSelf());
    EXPECT_FALSE(panel.bg->gameObject().activeSelf());
    EXPECT_EQ(panel.bg->alpha(), 0);
    EXPECT_FALSE(panel.pausing());
}

TEST(UIPanel, APanelShownWithoutPauseLeavesTimeRunning) {
    HudWorld w;
    UIPanel& panel = w.MakePanel("Weapons");
    w.Frames(2);
    panel.Show(false);
    w.Frames(3);
    EXPECT_EQ(panel.content->transform().localScale().x, 1);
    EXPECT_EQ(TimeScale(w), 1);
}

TEST(UIPanel, ClosingWhileStillOpeningLeavesTimeRunning) {
    HudWorld w;
    UIPanel& panel = w.MakePanel("Pause");
    panel.transitionTime = 10;  // ten frames' time to open
    w.Frames(2);
    panel.Show(true);
    w.Frames(2);
    panel.Hide();
    w.Frames(30);
    EXPECT_EQ(TimeScale(w), 1) << "the opening's end must not pause a closed panel";
    EXPECT_FALSE(panel.content->activeSelf());
}

// A car hit's slow-motion moment writes the time scale at every step of its eases; a pause opened at any
// point of it must hold the game still until the player closes the menu, and the moment then ends at normal
// speed.
TEST(UIPanel, APauseOpenedDuringSlowMotionStaysPausedUntilClosed) {
    struct Case {
        const char* when;
        int framesIntoMoment;  // of 0.02 s; the moment eases in 0.15 s, holds 0.5 s, eases back 0.5 s
    };
    for (const Case c : {Case{"easing in", 3}, Case{"holding", 20}, Case{"easing back", 45}}) {
        SCOPED_TRACE(c.when);
        HudWorld w;
        UIPanel& panel = w.MakePanel("Pause");
        auto& slowmo = w.engine->CreateGameObject("Slow Motion").AddComponent<SlowmoManager>();
        w.Frames(2);
        slowmo.TriggerSlowMotion();
        w.Frames(c.framesIntoMoment);
        ASSERT_TRUE(slowmo.isSlowMotionActive);
        panel.Show(true);
        w.Frames(3);
        const double frozenAt = w.engine->time().time();
        w.Frames(100);  // two real seconds: the whole moment is over meanwhile
        EXPECT_FALSE(slowmo.isSlowMotionActive);
        EXPECT_EQ(w.engine->time().time(), frozenAt) << "game time stood still behind the open panel";
        EXPECT_EQ(TimeScale(w), 0);
        panel.Hide();
        w.Frames(2);
        EXPECT_GT(w.engine->time().time(), frozenAt);
        EXPECT_EQ(TimeScale(w), 1);
    }
}

// Closed while the moment still runs, the game goes on at once and the moment ends at normal speed.
TEST(UIPanel, SlowMotionEndsAtNormalSpeedAfterAPauseClosedInsideIt) {
    HudWorld w;
    UIPanel& panel = w.MakePanel("Pause");
    auto& slowmo = w.engine->CreateGameObject("Slow Motion").AddComponent<SlowmoManager>();
    w.Frames(2);
    slowmo.TriggerSlowMotion();
    w.Frames(10);
    panel.Show(true);
    w.Frames(5);
    panel.Hide();
    w.Frames(3);
    EXPECT_TRUE(slowmo.isSlowMotionActive);
    EXPECT_GT(TimeScale(w), 0);
    w.Frames(60);
    EXPECT_FALSE(slowmo.isSlowMotionActive);
    EXPECT_EQ(TimeScale(w), 1);
}

TEST(UIPanel, EditorPreviewShowsAndHidesAtOnce) {
    HudWorld w;
    UIPanel& panel = w.MakePanel("Preview");
    panel.bgOpacity = 0.7f;
    panel.ShowPanelEditor();
    EXPECT_TRUE(panel.content->activeSelf());
    EXPECT_EQ(panel.content->transform().localScale().x, 1);
    EXPECT_NEAR(panel.bg->alpha(), 0.7, 1e-6);
    panel.HidePanelEditor();
    EXPECT_FALSE(panel.content->activeSelf());
    EXPECT_FALSE(panel.bg->gameObject().activeSelf());
    EXPECT_EQ(panel.content->transform().localScale().x, 0);
    EXPECT_EQ(panel.bg->alpha(), 0);
}

}  // namespace
}  // namespace game
