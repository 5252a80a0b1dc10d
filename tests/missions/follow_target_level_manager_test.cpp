/*
 * Plays a follow-target level through simulated frames and checks its distance timers, suspicion
 * meter, opening shot and outcomes. Each test builds its own world, starts the level, raises the
 * chase event on the bus, then places the cars by hand and lets time pass. The level must be
 * running before the chase is raised, because the manager's response to that event is what the
 * tests observe. Results are read from the outcome probe, from which objects are active and from
 * the manager's own fields.
 */
#include "missions/follow_target_level_manager.h"

#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"
#include "pursuit_world.h"

#include <gtest/gtest.h>

namespace game::missions_test {
namespace {

// A follow-target level: two markers, two target cars (entry 0 followed) carrying the target's camera,
// street traffic and the meter. The player drives unless a test says otherwise.
struct FollowWorld : PursuitWorld {
    FollowTargetLevelManager* manager = nullptr;
    GameObject* traffic = nullptr;
    GameObject* target = nullptr;
    GameObject* escort = nullptr;
    GameObject* targetCamera = nullptr;
    platform::Slider* meter = nullptr;
    platform::UiImage* handle = nullptr;
    std::vector<GameObject*> markers;

    // Zero markers or no target builds a deliberately incomplete level. Without a target,
    // targetCars stays empty and the target, escort and targetCamera pointers stay null, so a test
    // using such a world must not dereference them.
    explicit FollowWorld(int markerCount = 2, bool withTarget = true) {
        traffic = &engine.CreateGameObject("Traffic");
        GameObject& meterObject = engine.CreateGameObject("Suspicion Meter");
        meter = &meterObject.AddComponent<platform::Slider>();
        handle = &engine.CreateGameObject("Handle").AddComponent<platform::UiImage>();
        // Hidden from the start, so that a visible meter later can only mean the chase turned it
        // on.
        meterObject.SetActive(false);
        manager = &level->AddComponent<FollowTargetLevelManager>();
        if (withTarget) {
            target = &Child("Target Car", false);
            escort = &Child("Escort Car", false);
            targetCamera = &engine.CreateGameObject("Target Camera");
            targetCamera->SetParent(target);
            manager->targetCars = {target, escort};
        }
        for (int i = 0; i < markerCount; ++i) {
            GameObject& marker = Child("Marker " + std::to_string(i), false);
            markers.push_back(&marker);
            manager->destinations.emplace_back(&marker);
        }
        manager->targetCamera = targetCamera;
        manager->vehicleCamera = &chase->gameObject();
        manager->suspicionBar = meter;
        manager->sliderHandle = handle;
        manager->aiCarsParent = traffic;
    }
    // For a player who is already in the car when the chase starts; the on-foot test calls Begin
    // alone instead. The extra frame lets the level settle before anything is raised.
    void StartDriving() {
        Begin();
        Drive();
        Frames(1);
    }
    // Resets the gap to 30 m, inside the 10 to 50 m band, so neither timer has begun to count when
    // the test sets its own distance. A gap chosen before this call is therefore overwritten.
    void StartChase() {
        Gap(30);
        bus->OnStartChase.Raise();
        Frames(1);
    }
    // The player's car `d` metres behind the target.
    void Gap(float d) {
        // A level built without a target still gets its car placed.
        if (target) target->transform().SetPosition({0, 0, 100});
        car->transform().SetPosition({0, 0, 100 - d});
    }
    // Reaches one marker per call. The return matters: the reach makes the manager show the next
    // marker, and a loop that went on would reach that one too. With no marker on show, nothing is
    // raised.
    void ReachShown() {
        for (GameObject* marker : markers) {
            if (marker->activeSelf()) return Reach(*marker);
        }
    }
};

// Distances held for a time, one after another, and the failure they end in ("" for none).
struct GapCase {
    const char* name;
    // Played in order in the same world, so time counted at one distance could carry over into the
    // next entry.
    std::vector<std::pair<float, double>> gaps;  // metres, seconds
    std::string failure;
};

// Both limits are exclusive: 10 m is not too close and 50 m is not too far. In the restart cases
// the two stretches add up to 9.8 s, so a timer that merely paused at the limit would pass 5 s and
// fail the level.
TEST(FollowTargetLevelManager, EachTimerFailsTheLevelOnlyAfterItsWholeTimeWithoutABreak) {
    const std::vector<GapCase> cases = {
        {"too close for 5 s", {{9.9f, 5.02}}, FollowTargetLevelManager::kTooCloseMessage},
        {"too close for 4.9 s", {{9.9f, 4.9}}, ""},
        {"one frame at the near limit restarts the count", {{9.9f, 4.9}, {10, 0.02}, {9.9f, 4.9}}, ""},
        {"too far for 5 s", {{50.1f, 5.02}}, FollowTargetLevelManager::kEscapedMessage},
        {"one frame at the far limit restarts the count", {{50.1f, 4.9}, {50, 0.02}, {50.1f, 4.9}}, ""},
        {"exactly at the far limit counts nothing", {{50, 20}}, ""},
        {"in the band", {{30, 20}}, ""},
        {"too close then too far: each count starts afresh", {{9.9f, 4.9}, {50.1f, 4.9}, {30, 1}}, ""},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        FollowWorld w;
        w.StartDriving();
        w.StartChase();
        for (auto [d, seconds] : c.gaps) {
            w.Gap(d);
            w.Seconds(seconds);
        }
        // Comparing the whole list also catches a failure raised twice or with the wrong message.
        const std::vector<std::string> expected =
            c.failure.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.failure};
        EXPECT_EQ(w.outcomes.failed, expected);
        EXPECT_EQ(w.manager->levelFail, !c.failure.empty());
    }
}

TEST(FollowTargetLevelManager, TheMeterRisesAsThePlayerClosesInWithTheHandleColouredByTheGap) {
    FollowWorld w;
    w.StartDriving();
    EXPECT_FALSE(w.meter->gameObject().activeSelf());
    w.StartChase();
    EXPECT_TRUE(w.meter->gameObject().activeSelf());
    const platform::Color red{1, 0, 0, 1}, yellow{1, 235 / 255.0f, 4 / 255.0f, 1}, green{0, 1, 0, 1};
    // The level is (50 - gap) / 40, held between 0 and 1: 40 m gives 10 / 40 = 0.25, while 80 m
    // stays at 0 and 3 m at 1. The colour is symmetric about the middle, with red at both ends.
    // The closing 30 m entry checks that the meter falls again after being full.
    const struct {
        float gap;
        float level;
        platform::Color handle;
    } readings[] = {{80, 0, red},        {50, 0, red}, {40, 0.25f, yellow}, {30, 0.5f, green},
                    {20, 0.75f, yellow}, {10, 1, red}, {3, 1, red},         {30, 0.5f, green}};
    for (const auto& r : readings) {
        SCOPED_TRACE(r.gap);
        w.Gap(r.gap);
        // One frame for each reading keeps the time out of the band far below the 5 s that would
        // fail the level.
        w.Frames(1);
        EXPECT_NEAR(w.meter->value(), r.level, 1e-5);
        EXPECT_NEAR(w.handle->color.r, r.handle.r, 1e-5);
        EXPECT_NEAR(w.handle->color.g, r.handle.g, 1e-5);
        EXPECT_NEAR(w.handle->color.b, r.handle.b, 1e-5);
    }
}

TEST(FollowTargetLevelManager, TheOpeningShowsTheTargetWithoutControlsAndHandsTheCarBackAfter3_2s) {
    FollowWorld w;
    w.StartDriving();
    EXPECT_EQ(w.Shown({{"traffic", w.traffic}, {"target", w.target}, {"escort", w.escort}}),
              "driving chase traffic");
    w.Gap(30);
    w.StartChase();
    EXPECT_TRUE(w.manager->levelStart);
    EXPECT_EQ(w.manager->mainCam.get(), w.mainCamera);
    EXPECT_EQ(w.Shown({{"traffic", w.traffic},
                       {"target", w.target},
                       {"escort", w.escort},
                       {"targetCamera", w.targetCamera},
                       {"main", w.mainCamera}}),
              "target escort targetCamera main");
    EXPECT_FALSE(w.car->controllable);  // the keys leave it alone too
    // Still short of the 3.2 s opening; the next 0.2 s carries it past the end.
    w.Seconds(3.1);
    EXPECT_EQ(w.Shown({{"targetCamera", w.targetCamera}}), "targetCamera");
    w.Seconds(0.2);
    EXPECT_EQ(w.Shown({{"targetCamera", w.targetCamera}, {"main", w.mainCamera}}), "driving chase main");
    EXPECT_TRUE(w.sw->inCar);
    EXPECT_TRUE(w.car->controllable);
}

TEST(FollowTargetLevelManager, ReachingTheLastMarkerWinsOnceAndClearsTheChase) {
    FollowWorld w;
    w.StartDriving();
    w.Gap(30);
    w.StartChase();
    w.ReachShown();
    EXPECT_EQ(w.outcomes.completed, 0);
    w.ReachShown();
    EXPECT_EQ(w.outcomes.completed, 1);
    EXPECT_TRUE(w.manager->levelComplete);
    EXPECT_EQ(w.Shown({{"traffic", w.traffic},
                       {"target", w.target},
                       {"escort", w.escort},
                       {"meter", &w.meter->gameObject()}}),
              "");  // still inside the opening: no controls yet
    // Its listeners are gone and its timers stopped: no second outcome of any kind.
    w.bus->OnStartChase.Raise();
    // Raised directly, since both markers are hidden by now and ReachShown would do nothing.
    w.bus->OnPlayerReachedDestination.Raise();
    // Far beyond 50 m for twice the time limit, so a timer left running would report a failure
    // here.
    w.Gap(200);
    w.Seconds(10);
    EXPECT_EQ(w.outcomes.completed, 1);
    EXPECT_TRUE(w.outcomes.failed.empty());
    // The chase event raised again above would have brought the target back if the manager were
    // still listening.
    EXPECT_FALSE(w.target->activeSelf());
}

TEST(FollowTargetLevelManager, AFailureClearsTheTrafficKeepsTheTargetsAndEndsTheLevel) {
    FollowWorld w;
    w.StartDriving();
    w.StartChase();
    w.Gap(60);
    w.Seconds(5.1);
    EXPECT_EQ(w.outcomes.failed, (std::vector<std::string>{"Target Escaped"}));
    EXPECT_FALSE(w.traffic->activeSelf());
    EXPECT_TRUE(w.target->activeSelf());
    // Two reaches would win a live level, and the 6 s at 3 m below would trip the near timer, so
    // both kinds of second outcome are tried.
    w.ReachShown();
    w.ReachShown();
    w.Gap(3);
    w.Seconds(6);
    EXPECT_EQ(w.outcomes.failed.size(), 1u);
    EXPECT_EQ(w.outcomes.completed, 0);
}

TEST(FollowTargetLevelManager, AChaseSetOffOnFootMeasuresFromThePlayerAndGivesTheOnFootControlsBack) {
    FollowWorld w;
    w.Begin();
    ASSERT_EQ(w.sw->currentCar.get(), nullptr);
    w.target->transform().SetPosition({0, 0, 100});
    // 30 m behind the target, which is the middle of the band and so half the meter.
    w.player->transform().SetPosition({0, 0, 70});
    w.StartChase();
    w.Seconds(3.3);
    // The opening gives back the controls that fit the player's state: on foot that is the player
    // and its camera, not the car and the chase camera.
    EXPECT_EQ(w.Shown(), "player tps");
    EXPECT_FALSE(w.sw->inCar);
    EXPECT_NEAR(w.meter->value(), 0.5f, 1e-5);
    // The player finds a car and drives on: the meter follows the car from then on.
    w.Drive();
    w.Gap(45);
    w.Frames(1);
    // At 45 m the meter reads (50 - 45) / 40 = 0.125.
    EXPECT_NEAR(w.meter->value(), 0.125f, 1e-5);
    EXPECT_TRUE(w.outcomes.failed.empty());
}

TEST(FollowTargetLevelManager, ALevelMissingItsMarkersOrItsTargetIsReportedAndNeverEndsByItself) {
    {
        FollowWorld w(0);
        w.StartDriving();
        w.StartChase();
        w.Gap(30);
        w.Seconds(4);
        // There is no marker to touch, so the reach is raised by hand; it must not count as
        // reaching the last one.
        w.bus->OnPlayerReachedDestination.Raise();
        EXPECT_EQ(w.outcomes.completed, 0);
        EXPECT_EQ(platform::LogCapture::Get().Count("the level has no destinations, it cannot be won"), 1u);
    }
    {
        FollowWorld w(2, false);
        w.StartDriving();
        w.StartChase();
        // Longer than the opening and a full 5 s timer together, so a failure would have had time
        // to appear.
        w.Seconds(12);
        EXPECT_TRUE(w.outcomes.failed.empty());
        EXPECT_EQ(w.Shown(), "driving chase");
        EXPECT_EQ(platform::LogCapture::Get().Count("targetCars names no car to follow"), 1u);
        // A count of one after 12 s of frames shows that the message is not repeated every frame.
        EXPECT_EQ(platform::LogCapture::Get().Count("nothing is measured"), 1u);
    }
}

TEST(FollowTargetLevelManager, AfterThePlayersDeathTheTimersCountButRaiseNoSecondFailure) {
    FollowWorld w;
    w.StartDriving();
    w.StartChase();
    w.Gap(60);
    w.health->TakeDamage(1000);
    w.Seconds(8);
    EXPECT_EQ(w.outcomes.failed, (std::vector<std::string>{PlayerHealth::kDeathMessage}));
    // Shows that the timer really passed its limit, so the single failure above comes from the
    // level having already ended and not from a stopped count.
    EXPECT_GT(w.manager->tooFarTime, 5);
}

}  // namespace
}  // namespace game::missions_test
