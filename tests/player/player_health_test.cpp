/*
 * Hits the player directly through TakeDamage and checks health, the two bar images, the panel's
 * visibility and the bus events. HealthWorld adds the health panel to a PlayerWorld and links it
 * to PlayerHealth. The hit itself changes health, bar and death flag at once, so some tests run no
 * frames after it; the trailing indicator, the hiding of the panel and the "You Died" report need
 * time and are checked by counting frames of 0.02 s.
 */
#include "platform/events/event_trace.h"
#include "platform/ui/ui_image.h"
#include "player/player_world.h"

#include <gtest/gtest.h>

namespace game::player_test {
namespace {

// The panel starts hidden so that a test can see a hit bring it up. Panel and images belong to the
// engine, and the pointers here only refer to them.
struct HealthWorld : PlayerWorld {
    platform::GameObject* panel = nullptr;
    platform::UiImage* bar = nullptr;
    platform::UiImage* indicator = nullptr;
    HealthWorld() {
        auto p = std::make_unique<GameObject>("Health Bar");
        bar = &p->AddChild(std::make_unique<GameObject>("bar")).AddComponent<platform::UiImage>();
        indicator =
            &p->AddChild(std::make_unique<GameObject>("damageIndicator")).AddComponent<platform::UiImage>();
        panel = &engine.AddRoot(std::move(p));
        panel->SetActive(false);
        health->content = platform::Ref<GameObject>(panel);
        health->bar = platform::Ref<platform::UiImage>(bar);
        health->damageIndicator = platform::Ref<platform::UiImage>(indicator);
        Frames(1);
        // Called for its side effect: it takes out the events recorded so far, so a test sees only
        // those it causes.
        Traced();
    }
};

// A row of hits given one after another, and the values expected after the last.
struct HitCase {
    std::vector<float> hits;
    float health;
    bool dead;
    float fill;
};
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << "hits";
    for (float h : c.hits) *os << ' ' << h;
}

class HealthHits : public ::testing::TestWithParam<HitCase> {};

// Health starts at 100 and is not held at zero, while the bar's fill is: one hit of 150 gives -50
// and a fill of 0. Reaching exactly 0, as 60 and 40 do, already counts as dead, but 0.5 does not
// and leaves a fill of 0.005.
TEST_P(HealthHits, ZeroCountsAsDeadAndOverkillGoesNegative) {
    const HitCase c = GetParam();
    HealthWorld w;
    for (float h : c.hits) w.health->TakeDamage(h);
    EXPECT_FLOAT_EQ(w.health->health, c.health);
    EXPECT_EQ(w.health->isDead, c.dead);
    EXPECT_FLOAT_EQ(w.bar->fillAmount(), c.fill);
}

INSTANTIATE_TEST_SUITE_P(Hits, HealthHits,
                         ::testing::Values(HitCase{{30}, 70, false, 0.7f}, HitCase{{60, 40}, 0, true, 0},
                                           HitCase{{99.5f}, 0.5f, false, 0.005f},
                                           HitCase{{150}, -50, true, 0},
                                           // after death hits are ignored: health stays where death left it
                                           HitCase{{100, 20, 20}, 0, true, 0}));

// A hit of 50 puts the bar at 0.5 at once, while the indicator's first step only reaches 0.95 -
// 0.45 x 0.08 = 0.914. It must then fall in every frame until it meets the bar.
TEST(PlayerHealth, TheIndicatorTrailsTheBarAndThePanelHidesLater) {
    HealthWorld w;
    w.health->TakeDamage(50);
    EXPECT_TRUE(w.panel->activeSelf());
    // The first easing step runs inside the hit: a = 0.95, t = 4 x 0.02.
    EXPECT_NEAR(w.indicator->fillAmount(), 0.95f + (0.5f - 0.95f) * 0.08f, 1e-5f);
    float last = w.indicator->fillAmount();
    int frames = 0;
    // The limit of 500 frames, 10 s, ends the loop if the indicator stalls above the bar.
    while (w.indicator->fillAmount() > w.bar->fillAmount() && frames < 500) {
        w.Frames(1);
        ++frames;
        EXPECT_LT(w.indicator->fillAmount(), last);
        last = w.indicator->fillAmount();
    }
    EXPECT_LT(frames, 500);
    // The last step may carry the indicator past the bar, but by no more than 0.05.
    EXPECT_GE(w.indicator->fillAmount(), 0.5f - 0.05f);
    w.Frames(36);  // 0.72 s of the 0.75 s hold
    EXPECT_TRUE(w.panel->activeSelf());
    // Three more frames make 0.78 s, past the hold of 0.75 s.
    w.Frames(3);
    EXPECT_FALSE(w.panel->activeSelf());
}

// The second hit comes after 25 frames, 0.5 s, and the panel is watched in each frame on both
// sides of it. A hide left over from the first hit, or an indicator that jumps back up, would show
// here.
TEST(PlayerHealth, TwoHitsHalfASecondApartKeepThePanelUpWithoutAFlicker) {
    HealthWorld w;
    w.health->TakeDamage(10);
    bool flickered = false;
    for (int i = 0; i < 25; ++i) {
        w.Frames(1);
        flickered = flickered || !w.panel->activeSelf();
    }
    const float trailing = w.indicator->fillAmount();
    w.health->TakeDamage(10);
    EXPECT_LE(w.indicator->fillAmount(), trailing);  // eases on from where it was
    for (int i = 0; i < 25; ++i) {
        w.Frames(1);
        flickered = flickered || !w.panel->activeSelf();
    }
    EXPECT_FALSE(flickered);
    EXPECT_EQ(w.Traced(), (std::vector<std::string>{"OnPlayerHurt", "OnPlayerHurt"}));
}

// Hits on a dead player must neither raise OnPlayerHurt again nor restart the wait. After 124
// frames, 2.48 s, only the first hurt is recorded; two more frames make 2.52 s and pass the 2.5 s
// mark.
TEST(PlayerHealth, DeathRaisesYouDiedOnceTwoAndAHalfSecondsLaterWhateverElseHits) {
    HealthWorld w;
    w.health->TakeDamage(100);
    EXPECT_TRUE(w.health->isDead);
    EXPECT_TRUE(w.animator->GetBool("Death"));
    std::vector<std::string> failures;
    for (int i = 0; i < 124; ++i) {
        w.health->TakeDamage(5);
        w.Frames(1);
    }
    EXPECT_EQ(w.Traced(), (std::vector<std::string>{"OnPlayerHurt"}));  // 2.48 s: not yet
    w.Frames(2);
    // Taken straight from the trace because Traced keeps only the names and the payload matters
    // here. The payload is recorded as quoted text, hence the escaped quotes below.
    const auto events = platform::EventTrace::Get().Take("bus");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, "OnLevelFailed");
    EXPECT_EQ(events[0].payload, "\"You Died\"");
    // Four more seconds, long enough for a second report if a later hit had started one.
    w.Frames(200);
    EXPECT_TRUE(w.Traced().empty());
}

}  // namespace
}  // namespace game::player_test
