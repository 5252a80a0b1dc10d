// The two car-delivery kinds and their delivery point, with the content's car driven into a trigger volume.
#include "missions/reach_destination_level_manager.h"
#include "missions/return_car_destination.h"
#include "missions/return_car_level_manager.h"
#include "missions/steal_car_level_manager.h"

#include "objective_world.h"

#include <gtest/gtest.h>

namespace game::missions_test {
namespace {

template <class T>
struct DeliveryWorld : ObjectiveWorld<T> {
    ReturnCarDestination* delivery = nullptr;

    DeliveryWorld(int markerCount, int textCount) : ObjectiveWorld<T>(markerCount, textCount) {
        GameObject& point = this->engine.CreateGameObject("Delivery Point");
        point.SetParent(this->level);
        point.transform().SetPosition({50, 1, 0});
        auto& volume = point.template AddComponent<platform::BoxCollider>();
        volume.SetTrigger(true);
        volume.SetSize({6, 2, 6});
        delivery = &point.template AddComponent<ReturnCarDestination>();
    }
    void Drive(const Vector3& to) {
        GameObject& object = this->car->gameObject();
        // Through the body: an interpolated car shows the body's pose, so moving the transform alone does
        // not move it.
        object.template GetComponent<platform::Rigidbody>()->SetPosition(to);
        this->Frames(3);
    }
};

using StealWorld = DeliveryWorld<StealCarLevelManager>;

TEST(ReturnCarDestination, OnlyTheTaggedCarCountsAndOnlyOnce) {
    struct Case {
        const char* name;
        bool tagged;
        int entries;
        int wins;
    };
    // The car's body carries the tag, its entry volume does not: every entry below brings both shapes in.
    for (const Case& c : {Case{"the car once", true, 1, 1}, Case{"the car twice", true, 2, 1},
                          Case{"an untagged car", false, 2, 0}}) {
        SCOPED_TRACE(c.name);
        StealWorld w(2, 2);
        w.PlayerDrives();
        if (c.tagged) w.car->gameObject().SetTag("CarToReturn");
        w.Begin();
        w.ReachShown();
        w.ReachShown();
        for (int i = 0; i < c.entries; ++i) {
            w.Drive({50, 0.05f, 0});
            w.Drive({80, 0.05f, 0});
        }
        EXPECT_EQ(w.outcomes.completed, c.wins);
        EXPECT_EQ(w.delivery->levelComplete, c.wins == 1);
    }
}

TEST(StealCarLevelManager, MarkerOneBringsTheEnemiesOutTheSecondKillATextAndTheDeliveryWins) {
    StealWorld w(3, 5);
    GameObject& enemies = w.Group("Enemies", 3);
    w.manager->enemiesParent = &enemies;
    w.PlayerDrives();
    w.car->gameObject().SetTag("CarToReturn");
    w.Begin();
    w.ReachShown();
    EXPECT_FALSE(enemies.activeSelf());
    EXPECT_TRUE(w.cars->inCar);
    w.ReachShown();  // marker 1
    EXPECT_TRUE(enemies.activeSelf());
    EXPECT_FALSE(w.cars->inCar);
    EXPECT_EQ(w.manager->currentInstruction, 3);

    w.Kill();
    EXPECT_EQ(w.manager->currentInstruction, 3);
    w.Kill();
    EXPECT_EQ(w.manager->currentInstruction, 4);
    w.Kill(2);  // kills beyond the second show nothing more
    EXPECT_EQ(w.manager->currentInstruction, 4);

    w.cars->EnterCar();
    ASSERT_TRUE(w.cars->inCar);
    w.Drive({50, 0.05f, 0});
    EXPECT_EQ(w.outcomes.completed, 1);
    EXPECT_FALSE(w.cars->inCar);  // taken out whatever exitCarOnLevelComplete says
    EXPECT_TRUE(w.player->activeSelf());
    w.Kill();
    EXPECT_EQ(w.manager->enemiesKilled, 4);  // no longer listening
}

TEST(StealCarLevelManager, ALevelWithoutItsEnemiesOrSecondMarkerIsReportedAndStaysPlayable) {
    StealWorld w(1, 2);
    w.Begin();
    w.ReachShown();
    w.Kill(3);
    EXPECT_EQ(w.outcomes.completed, 0);
    EXPECT_EQ(
        platform::LogCapture::Get().Count("StealCarLevelManager on Level: the level has no enemiesParent"),
        1u);
    EXPECT_EQ(platform::LogCapture::Get().Count("needs at least two destinations"), 1u);
}

TEST(ReturnCarLevelManager, StartsOnItsOwnMarkerAndTheDeliveryWinsWithThePlayerOnFoot) {
    DeliveryWorld<ReturnCarLevelManager> w(1, 2);
    GameObject& start = w.engine.CreateGameObject("Start");
    start.transform().SetPosition({5, 0, 7});
    start.transform().SetEulerAngles({0, 45, 0});
    w.manager->playerStartPos = &start;
    w.PlayerDrives();
    w.car->gameObject().SetTag("CarToReturn");
    w.cars->ExitCar();
    w.Begin();
    EXPECT_NEAR(glm::distance(w.player->transform().position(), Vector3(5, 0, 7)), 0, 1e-4f);
    EXPECT_NEAR(w.player->transform().eulerAngles().y, 45, 1e-3);

    w.cars->EnterCar();
    w.Drive({50, 0.05f, 0});
    EXPECT_EQ(w.outcomes.completed, 1);
    EXPECT_FALSE(w.cars->inCar);
    // The delivery raised a reach too; the level had one marker, so that reach showed nothing new.
    EXPECT_EQ(w.manager->currentDestination, 1);
}

TEST(ReturnCarLevelManager, WithoutItsStartMarkerItIsReportedAndThePlayerStaysPut) {
    DeliveryWorld<ReturnCarLevelManager> w(1, 1);
    w.player->transform().SetPosition({3, 0, 3});
    w.Begin();
    EXPECT_NEAR(glm::distance(w.player->transform().position(), Vector3(3, 0, 3)), 0, 1e-4f);
    EXPECT_EQ(
        platform::LogCapture::Get().Count("ReturnCarLevelManager on Level: the level has no playerStartPos"),
        1u);
}

// The base's rule, seen through the reach-the-markers kind: out of the car at the win only when asked.
TEST(LevelManager, ExitCarOnLevelCompleteTakesADrivingPlayerOutOfTheCarAtTheWin) {
    for (bool exitCar : {false, true}) {
        SCOPED_TRACE(exitCar);
        ObjectiveWorld<ReachDestinationLevelManager> w(1, 0);
        w.manager->exitCarOnLevelComplete = exitCar;
        w.PlayerDrives();
        w.Begin();
        w.ReachShown();
        EXPECT_EQ(w.outcomes.completed, 1);
        EXPECT_EQ(w.cars->inCar, !exitCar);
    }
}

}  // namespace
}  // namespace game::missions_test
