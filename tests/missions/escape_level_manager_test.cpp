#include "missions/escape_level_manager.h"

#include "platform/time/time.h"
#include "pursuit_world.h"

#include <gtest/gtest.h>

namespace game::missions_test {
namespace {

// An escape level with one marker and two hunting cars, the first carrying the hunters' camera.
struct EscapeWorld : PursuitWorld {
    EscapeLevelManager* manager = nullptr;
    GameObject* hunter1 = nullptr;
    GameObject* hunter2 = nullptr;
    GameObject* enemyCamera = nullptr;

    explicit EscapeWorld(float timeToSurvive) {
        manager = &level->AddComponent<EscapeLevelManager>();
        manager->timeToSurvive = timeToSurvive;
        hunter1 = &Child("Hunter 1", false);
        hunter2 = &Child("Hunter 2", false);
        enemyCamera = &engine.CreateGameObject("Hunter Camera");
        enemyCamera->SetParent(hunter1);
        manager->enemyCars = {hunter1, hunter2};
        manager->enemyCamera = enemyCamera;
        manager->destinations.emplace_back(&Child("Marker", false));
    }
    void StartChase() {
        bus->OnStartChase.Raise();
        Frames(1);
    }
};

TEST(EscapeLevelManager, IsWonOnTheFirstFrameThatPassesTheTimeToSurvive) {
    // Frames of 0.02 s from the chase start (the frame that raises it counts): the win comes on the frame
    // whose total goes past the limit, and slow motion stretches the real time it takes.
    const struct {
        float timeToSurvive;
        float timeScale;
        int framesBeforeWin;
    } cases[] = {{1.01f, 1, 50}, {1.005f, 0.5f, 100}, {0.51f, 1, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeToSurvive);
        SCOPED_TRACE(c.timeScale);
        EscapeWorld w(c.timeToSurvive);
        w.Begin();
        w.Seconds(3);  // waiting at the trigger counts nothing
        EXPECT_EQ(w.manager->timer, 0);
        platform::Time::SetTimeScale(c.timeScale);
        w.bus->OnStartChase.Raise();
        w.Frames(c.framesBeforeWin);
        EXPECT_EQ(w.outcomes.completed, 0) << w.manager->timer;
        w.Frames(1);
        EXPECT_EQ(w.outcomes.completed, 1) << w.manager->timer;
        platform::Time::SetTimeScale(1);
    }
}

TEST(EscapeLevelManager, TheOpeningShowsTheHuntersThenPutsThePlayerOnFootAndTheWinHidesThem) {
    EscapeWorld w(10);
    w.Begin();
    EXPECT_EQ(w.Shown({{"hunter1", w.hunter1}, {"hunter2", w.hunter2}}), "player tps");
    w.StartChase();
    EXPECT_EQ(w.Shown({{"hunter1", w.hunter1}, {"hunter2", w.hunter2}, {"camera", w.enemyCamera}}),
              "player hunter1 hunter2 camera");
    w.Seconds(3.1);
    EXPECT_TRUE(w.enemyCamera->activeInHierarchy());
    w.Seconds(0.2);
    EXPECT_EQ(w.Shown({{"hunter1", w.hunter1}, {"hunter2", w.hunter2}, {"camera", w.enemyCamera}}),
              "player tps hunter1 hunter2");
    // Entering the trigger again replays the opening; the timer goes on.
    const float survived = w.manager->timer;
    w.StartChase();
    EXPECT_EQ(w.Shown(), "player");
    EXPECT_GT(w.manager->timer, survived);
    w.Seconds(7);
    EXPECT_EQ(w.outcomes.completed, 1);
    EXPECT_FALSE(w.manager->chaseStart);
    EXPECT_EQ(w.Shown({{"hunter1", w.hunter1}, {"hunter2", w.hunter2}}), "player tps");
    // Nothing listens any more: another trigger entry shows no hunters and wins nothing.
    w.StartChase();
    w.Seconds(4);
    EXPECT_EQ(w.Shown({{"hunter1", w.hunter1}}), "player tps");
    EXPECT_EQ(w.outcomes.completed, 1);
}

TEST(EscapeLevelManager, APlayerWhoDroveIntoTheTriggerIsLetOutBesideTheCar) {
    EscapeWorld w(10);
    w.Begin();
    w.car->transform().SetPosition({20, 0, 5});
    w.Drive();
    w.StartChase();
    w.Seconds(3.3);
    EXPECT_FALSE(w.sw->inCar);
    EXPECT_FALSE(w.car->controllable);
    EXPECT_EQ(w.Shown(), "player tps");
    EXPECT_NEAR(w.player->transform().position().x, 18, 0.5);  // the switch's drop point beside the car
}

TEST(EscapeLevelManager, DyingLosesTheLevelAndTheTimerPassingAfterwardsWinsNothing) {
    EscapeWorld w(5);
    w.Begin();
    w.StartChase();
    w.Seconds(1);
    w.health->TakeDamage(1000);
    w.Seconds(8);
    EXPECT_EQ(w.outcomes.failed, (std::vector<std::string>{PlayerHealth::kDeathMessage}));
    EXPECT_EQ(w.outcomes.completed, 0);
    EXPECT_GT(w.manager->timer, 5);
}

TEST(EscapeLevelManager, ALevelWithoutHuntersIsReported) {
    EscapeWorld w(5);
    w.manager->enemyCars.clear();
    w.Begin();
    w.StartChase();
    w.Seconds(6);
    EXPECT_EQ(platform::LogCapture::Get().Count("enemyCars is empty"), 1u);
    EXPECT_EQ(w.outcomes.completed, 1);  // the clock still runs: surviving nobody is still surviving
}

}  // namespace
}  // namespace game::missions_test
