#include "missions/kill_enemies_level_manager.h"

#include "objective_world.h"

#include <gtest/gtest.h>

namespace game::missions_test {
namespace {

struct WavesWorld : ObjectiveWorld<KillEnemiesLevelManager> {
    std::vector<GameObject*> waves;
    explicit WavesWorld(const std::vector<int>& sizes, int markerCount = 2) : ObjectiveWorld(markerCount, 4) {
        for (size_t i = 0; i < sizes.size(); ++i) {
            waves.push_back(&Group("Wave " + std::to_string(i), sizes[i]));
            manager->enemyWaves.emplace_back(waves.back());
        }
    }
    // The index of the one wave on show, -1 for none, -2 for more than one.
    int WaveShown() const {
        int shown = -1;
        for (size_t i = 0; i < waves.size(); ++i) {
            if (waves[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        }
        return shown;
    }
};

struct WaveCase {
    std::vector<int> sizes;
    std::vector<int> thresholds;
    std::vector<int> waveAfterKill;  // the wave on show after kill 1, 2, ...; the last kill wins
};

TEST(KillEnemiesLevelManager, WavesAdvanceOnTheirRunningTotalsAndTheLastKillWinsOnce) {
    const WaveCase cases[] = {
        {{3, 2}, {3, 5}, {0, 0, 1, 1, 1}},
        {{1}, {1}, {0}},
        // A wave without members is shown like any other; the next kill moves on from it.
        {{0, 2}, {0, 2}, {1, 1}},
        {{2, 0, 1}, {2, 2, 3}, {0, 1, 1}},
    };
    for (const WaveCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.sizes));
        WavesWorld w(c.sizes);
        w.Begin();
        EXPECT_EQ(w.manager->enemiesToKillForNextWave, c.thresholds);
        EXPECT_EQ(w.WaveShown(), -1);  // nothing until marker 0 is reached
        w.ReachShown();
        EXPECT_EQ(w.WaveShown(), 0);
        EXPECT_EQ(w.Shown(), (std::vector<bool>{false, true}));
        EXPECT_EQ(w.manager->currentInstruction, 2);

        for (size_t kill = 0; kill < c.waveAfterKill.size(); ++kill) {
            EXPECT_EQ(w.outcomes.completed, 0) << "before kill " << kill + 1;
            w.Kill();
            EXPECT_EQ(w.WaveShown(), c.waveAfterKill[kill]) << "after kill " << kill + 1;
        }
        EXPECT_EQ(w.outcomes.completed, 1);
        EXPECT_EQ(w.manager->currentInstruction, 3);  // the winning kill shows the next text first
        // The level no longer listens: more deaths and reaches change nothing and win nothing more.
        w.Kill(3);
        w.ReachShown();
        EXPECT_EQ(w.manager->enemiesKilled, static_cast<int>(c.waveAfterKill.size()));
        EXPECT_EQ(w.manager->currentInstruction, 3);
        EXPECT_EQ(w.outcomes.completed, 1);
    }
}

TEST(KillEnemiesLevelManager, ThresholdsAreCountedWhenTheLevelStarts) {
    WavesWorld w({2, 1});
    w.Begin();
    w.engine.CreateGameObject("Late Enemy").SetParent(w.waves[0]);
    w.ReachShown();
    w.Kill(2);
    EXPECT_EQ(w.WaveShown(), 1);
    w.Kill();
    EXPECT_EQ(w.outcomes.completed, 1);
}

TEST(KillEnemiesLevelManager, ReachingMarkerZeroInACarPutsThePlayerOnFoot) {
    WavesWorld w({1});
    w.PlayerDrives();
    ASSERT_TRUE(w.cars->inCar);
    w.Begin();
    w.ReachShown();
    EXPECT_FALSE(w.cars->inCar);
    EXPECT_EQ(w.WaveShown(), 0);
}

TEST(KillEnemiesLevelManager, ALevelWithoutWavesIsReportedAndNoDeathWinsIt) {
    WavesWorld w({});
    w.Begin();
    w.ReachShown();
    w.Kill(5);
    w.Frames(2);
    EXPECT_EQ(w.outcomes.completed, 0);
    EXPECT_EQ(
        platform::LogCapture::Get().Count("KillEnemiesLevelManager on Level: the level has no enemyWaves"),
        1u);
}

TEST(KillEnemiesLevelManager, AKillAfterThePlayersDeathWinsNothing) {
    WavesWorld w({1});
    w.Begin();
    w.ReachShown();
    w.bus->OnLevelFailed.Raise("You Died");
    w.Kill();
    EXPECT_EQ(w.outcomes.completed, 0);
    EXPECT_EQ(w.outcomes.failed, (std::vector<std::string>{"You Died"}));
}

}  // namespace
}  // namespace game::missions_test
