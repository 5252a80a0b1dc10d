/*
 * Steps a whole HUD through game time and checks what it shows: the opening fade, cash counter,
 * hurt flash, weapon highlight and the sequences after a win or a loss. Tests mostly raise events
 * on the bus, as gameplay would, and then advance the clock to points just before and just after
 * an expected change. Those waits add up, so changing one shifts every later check in the same
 * test. Values such as cash travel through the store, with the event only telling the HUD to read
 * again.
 */
#include "ui/ui_manager.h"

#include "core/event_manager.h"
#include "missions/level_loader.h"
#include "platform/log/log_capture.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/trackable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "support/hud_world.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testing_support::HudWorld;

// Records the swap events in order, so a test can tell that choosing a slot also announced it on
// the bus. It derives from Trackable to be accepted as a listener.
struct BusWatcher : platform::Trackable {
    std::vector<int> swaps;
    void OnSwap(int index) { swaps.push_back(index); }
};

// The HUD after its first frame: subscribed, with the opening fade running.
struct StartedHud : HudWorld {
    StartedHud() { Frames(1); }
};

TEST(UIManager, OpensBehindAFadeThatClearsInTwoSecondsAndShowsTheStoredCash) {
    HudWorld w;
    w.store.SetInt("Cash", 120);
    w.Frames(2);
    EXPECT_EQ(HudWorld::Narrow(w.cashCount), "120");
    EXPECT_TRUE(w.fade->gameObject().activeSelf());
    EXPECT_NEAR(w.fade->alpha(), 1, 0.02);  // opaque at once, then clearing
    w.Seconds(1);
    EXPECT_GT(w.fade->alpha(), 0);
    EXPECT_LT(w.fade->alpha(), 0.9);
    // Together with the first two frames this makes 2.14 s, just past the end of the two-second
    // fade.
    w.Seconds(1.1);
    EXPECT_FALSE(w.fade->gameObject().activeSelf());
    EXPECT_EQ(w.fade->alpha(), 0);
}

TEST(UIManager, CashCounterPunchesOnceForChangesInsideOnePunch) {
    StartedHud w;
    // The event carries no amount, so the store must be written before it is raised; the other way
    // round the counter would show the old number.
    w.store.SetInt("Cash", 130);
    w.bus->OnUpdateCashUI.Raise();
    EXPECT_EQ(HudWorld::Narrow(w.cashCount), "130");
    EXPECT_TRUE(w.hud->cashPunchRunning());
    w.Frames(2);
    w.store.SetInt("Cash", 140);
    w.bus->OnUpdateCashUI.Raise();  // 0.04 s into the punch: the number changes, no second punch
    EXPECT_EQ(HudWorld::Narrow(w.cashCount), "140");
    w.Frames(4);  // 0.12 s after the first change; a punch restarted at 0.04 s would still run
    EXPECT_FALSE(w.hud->cashPunchRunning());
    // A punch changes the counter's scale, so it must end exactly where it began or the text would
    // grow or shrink with every change.
    const auto scale = w.cashCount->gameObject().transform().localScale();
    EXPECT_NEAR(scale.x, 1, 1e-4);
    EXPECT_NEAR(scale.y, 1, 1e-4);
    w.bus->OnUpdateCashUI.Raise();
    EXPECT_TRUE(w.hud->cashPunchRunning()) << "a change after the punch punches again";
}

TEST(UIManager, HurtFlashAbsorbsHitsUntilItHasFadedAndEndsInactiveAtAlphaZero) {
    StartedHud w;
    w.bus->OnPlayerHurt.Raise();
    w.Seconds(0.2);
    // The flash has reached its peak alpha of 0.25 by now, and the later checks measure the fade
    // against that.
    EXPECT_TRUE(w.hurt->gameObject().activeSelf());
    EXPECT_NEAR(w.hurt->alpha(), 0.25, 1e-4);
    w.Seconds(0.3);
    w.bus->OnPlayerHurt.Raise();  // 0.5 s: absorbed
    w.Seconds(1.0);               // 1.5 s: half-way through the single fade-out
    const float halfWay = w.hurt->alpha();
    EXPECT_GT(halfWay, 0);
    EXPECT_LT(halfWay, 0.2);
    w.bus->OnPlayerHurt.Raise();  // during the fade-out: absorbed too
    w.Seconds(0.3);
    EXPECT_LT(w.hurt->alpha(), halfWay);
    // Still running at 1.8 s, so a flash lasts longer than that. Had the hit at 0.5 s restarted
    // it, it would run beyond 2.3 s and fail the checks at 2.2 s.
    EXPECT_TRUE(w.hud->hurtEffectRunning());
    w.Seconds(0.4);  // 2.2 s
    EXPECT_FALSE(w.hurt->gameObject().activeSelf());
    EXPECT_EQ(w.hurt->alpha(), 0);
    EXPECT_FALSE(w.hud->hurtEffectRunning());

    w.Seconds(0.3);  // 2.5 s: a new hit, a new flash
    w.bus->OnPlayerHurt.Raise();
    w.Seconds(0.2);
    EXPECT_TRUE(w.hurt->gameObject().activeSelf());
    EXPECT_NEAR(w.hurt->alpha(), 0.25, 1e-4);
}

TEST(UIManager, HighlightFollowsTheSelectedSlotAndEverySwap) {
    StartedHud w;
    BusWatcher watcher;
    w.bus->OnSwapWeapon.Add(&watcher, &BusWatcher::OnSwap);
    for (int slot : {2, 0, 3, 1}) {
        w.hud->SelectWeapon(slot);
        EXPECT_EQ(w.ActiveHighlight(), slot);
        // Calling back() on an empty vector is undefined, so the test has to stop here if no swap
        // was announced.
        ASSERT_FALSE(watcher.swaps.empty());
        EXPECT_EQ(watcher.swaps.back(), slot);
    }
    // A swap asked for by another control moves the highlight too.
    w.bus->OnSwapWeapon.Raise(2);
    EXPECT_EQ(w.ActiveHighlight(), 2);

    // Clears earlier messages, so the count below covers just the two bad slots that follow.
    platform::LogCapture::Get().Clear();
    w.hud->SelectWeapon(7);
    w.hud->SelectWeapon(-1);
    // A slot out of range leaves no highlight on, rather than keeping the previous one lit.
    for (auto* h : w.highlights) EXPECT_FALSE(h->activeSelf());
    EXPECT_EQ(platform::LogCapture::Get().Count("has no highlight"), 1u)
        << "a content error is reported once";
}

// Seconds after the level's end, what each path shows.
struct EndStep {
    // Game seconds since the win was raised. Rows must ascend, because the loop waits only for the
    // difference from the row before.
    double at;
    bool panelShown;
    bool fadeActive;
};

TEST(UIManager, LevelCompleteTimeline) {
    StartedHud w;
    auto& loader = w.engine->CreateGameObject("Levels").AddComponent<LevelLoader>();
    for (const char* name : {"Level 1", "Level 2"})
        loader.levels.emplace_back(&w.engine->CreateGameObject(name));
    // The opening fade uses the same image; if it were still running, the first rows would find
    // the image active too early.
    w.Seconds(2.2);  // the opening fade is over
    ASSERT_EQ(loader.currentLevel, 0);
    w.bus->OnLevelComplete.Raise();
    const EndStep steps[] = {
        {2.4, false, false},   // waiting
        {2.6, true, false},    // popped to full size at once
        {6.4, true, false},    // standing
        {7.5, true, true},     // fading out
        {8.65, false, true},   // covered: shrunk, next level asked for, clearing
        {10.4, false, true},   // nearly clear
        {10.7, false, false},  // fade image hidden
    };
    double now = 0;
    for (const EndStep& s : steps) {
        // Turns absolute times into waits: 2.4, then 0.2, then 3.8 and so on. Retiming one row
        // leaves the others where they are.
        w.Seconds(s.at - now);
        now = s.at;
        const float scale = w.completePanel->transform().localScale().x;
        // Exactly 1 counts as shown, so a panel caught partway through growing or shrinking would
        // count as not shown.
        EXPECT_EQ(scale == 1, s.panelShown) << "at " << s.at << " s the scale is " << scale;
        EXPECT_EQ(w.fade->gameObject().activeSelf(), s.fadeActive) << "at " << s.at << " s";
        // The level changes while the fade covers the screen, between the rows at 7.5 s and 8.65
        // s, so the player does not see the switch.
        EXPECT_EQ(loader.currentLevel, s.at > 8.5 ? 1 : 0) << "at " << s.at << " s";
        EXPECT_EQ(loader.levels[1]->activeSelf(), s.at > 8.5) << "at " << s.at << " s";
    }
    EXPECT_NEAR(w.completePanel->transform().localScale().x, 0, 1e-6) << "ready for the next win";
    EXPECT_EQ(w.fade->alpha(), 0);
    EXPECT_FALSE(w.hud->levelFailPanel->transform().localScale().x > 0);
    // The stored level is a zero-based index: 1 stands for the second entry of the list.
    EXPECT_EQ(platform::Prefs::GetInt("Level", -1), 1);
}

// The panel's second line promises the next level; winning the chain's last level says that was the end,
// and nothing after it moves on or stores anything.
TEST(UIManager, TheLastLevelsPanelSaysTheChainIsOverInsteadOfPromisingTheNext) {
    StartedHud w;
    auto& loader = w.engine->CreateGameObject("Levels").AddComponent<LevelLoader>();
    for (const char* name : {"Level 1", "Level 2"})
        loader.levels.emplace_back(&w.engine->CreateGameObject(name));
    auto& subtitle = w.engine->CreateGameObject("Subtitle").AddComponent<platform::Text>();
    subtitle.text = u"Next level coming up";
    w.hud->levelCompleteSubtitleText = platform::Ref<platform::Text>(&subtitle);
    w.Seconds(2.2);
    w.bus->OnLevelComplete.Raise();
    w.Seconds(3);
    EXPECT_EQ(subtitle.text, u"Next level coming up") << "a level with one after it";
    // With the 3 s before it this makes 11 s, past the 10.7 s at which the win sequence is over. A
    // second win raised earlier would overlap the first.
    w.Seconds(8);
    ASSERT_EQ(loader.currentLevel, 1);
    // Index 1 is the last of two levels, so this win has nothing after it.
    w.bus->OnLevelComplete.Raise();
    w.Seconds(3);
    EXPECT_EQ(subtitle.text, u"That was the last job: the city is yours");
    EXPECT_EQ(w.completePanel->transform().localScale().x, 1);
    w.Seconds(8);
    EXPECT_EQ(loader.currentLevel, 1);
    EXPECT_TRUE(loader.levels[1]->activeSelf()) << "the last level stays";
    EXPECT_EQ(platform::Prefs::GetInt("Level", -1), 1);
    EXPECT_EQ(w.completePanel->transform().localScale().x, 0);
    EXPECT_FALSE(w.fade->gameObject().activeSelf()) << "the screen is clear again";
}

TEST(UIManager, LevelFailedShowsTheMessageAndReloadsTheSceneAfterSixAndAHalfSeconds) {
    StartedHud w;
    w.bus->OnLevelFailed.Raise("Keep distance from the enemy cars");
    EXPECT_EQ(HudWorld::Narrow(w.failMessage), "Keep distance from the enemy cars");
    w.Seconds(2.4);
    EXPECT_EQ(w.failPanel->transform().localScale().x, 0);
    w.Seconds(0.2);
    EXPECT_EQ(w.failPanel->transform().localScale().x, 1);
    platform::Ref<platform::GameObject> hudObject(&w.hud->gameObject());
    // The waits of 2.4, 0.2 and 3.8 s reach 6.4 s, and the next one 6.6 s, which brackets the
    // reload at 6.5 s from both sides.
    w.Seconds(3.8);  // 6.4 s: still this scene
    EXPECT_TRUE(hudObject);
    w.Seconds(0.2);
    EXPECT_FALSE(hudObject) << "the scene was loaded again";
    EXPECT_EQ(w.engine->Service<platform::SceneManager>().activeSceneName(), HudWorld::kScene);
}

TEST(UIManager, PausedTimeHoldsTheEndSequence) {
    StartedHud w;
    w.bus->OnLevelFailed.Raise("You Died");
    w.Seconds(1);
    w.engine->time().SetTimeScale(0);
    w.Seconds(5);
    EXPECT_EQ(w.failPanel->transform().localScale().x, 0);
    w.engine->time().SetTimeScale(1);
    // Only 1 + 1.6 = 2.6 s of game time have passed, just beyond the 2.5 s wait for the panel. If
    // the paused 5 s counted, the panel would have been up at the check above.
    w.Seconds(1.6);
    EXPECT_EQ(w.failPanel->transform().localScale().x, 1);
}

}  // namespace
}  // namespace game
