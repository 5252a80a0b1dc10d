/*
 * Plays reach-destination levels in an ObjectiveWorld built from a marker count and a text count,
 * and checks which marker is on show, how the manager's counters move and which outcomes are
 * raised. A test sets up its world, calls Begin to start the level, then uses ReachShown for the
 * player's arrival. The last two tests borrow the same world for LevelManager's own rules on
 * ending and on placing the player.
 */
#include "missions/reach_destination_level_manager.h"

#include "objective_world.h"

#include <gtest/gtest.h>

namespace game::missions_test {
namespace {

// One reach-destination level, as the other objective kinds' tests build theirs.
using ReachWorld = ObjectiveWorld<ReachDestinationLevelManager>;

TEST(ReachDestinationLevelManager, ShowsOneMarkerAtATimeAndWinsOnceAtTheLast) {
    ReachWorld w(3, 2);
    w.Begin();
    EXPECT_EQ(LevelManager::instance.TryGet(), w.manager);
    EXPECT_EQ(w.Shown(), (std::vector<bool>{true, false, false}));
    // The counter runs one ahead of the index on show: marker 0 is visible and currentDestination
    // is 1.
    EXPECT_EQ(w.manager->currentDestination, 1);
    EXPECT_EQ(w.manager->currentInstruction, 1);

    w.ReachShown();
    EXPECT_EQ(w.Shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(w.manager->currentDestination, 2);
    EXPECT_EQ(w.manager->currentInstruction, 2);
    w.ReachShown();
    EXPECT_EQ(w.Shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(w.manager->currentDestination, 3);
    EXPECT_EQ(w.manager->currentInstruction, 2);  // more markers than texts: the texts ran out
    EXPECT_EQ(w.outcomes.completed, 0);

    w.ReachShown();
    EXPECT_EQ(w.outcomes.completed, 1);
    EXPECT_TRUE(w.manager->ended());
    // Its listener is gone: later reaches (another marker of the scene) raise no second win.
    for (int i = 0; i < 3; ++i) w.bus->OnPlayerReachedDestination.Raise();
    w.manager->OnLevelComplete();
    w.Frames(2);
    EXPECT_EQ(w.outcomes.completed, 1);
    EXPECT_TRUE(w.outcomes.failed.empty());
}

TEST(ReachDestinationLevelManager, OneMarkerIsShownAtOnceAndWinsWhenReached) {
    ReachWorld w(1, 1);
    w.Begin();
    EXPECT_EQ(w.Shown(), (std::vector<bool>{true}));
    EXPECT_EQ(w.manager->currentDestination, 1);
    w.ReachShown();
    // Reaching the last marker hides it, but the counter stays at 1 because there is no next
    // marker to show.
    EXPECT_EQ(w.Shown(), (std::vector<bool>{false}));
    EXPECT_EQ(w.manager->currentDestination, 1);
    EXPECT_EQ(w.outcomes.completed, 1);
}

TEST(ReachDestinationLevelManager, ALevelWithoutMarkersIsReportedAndNeverWins) {
    ReachWorld w(0, 2);
    w.Begin();
    EXPECT_EQ(w.manager->currentDestination, 0);
    // Zero markers reached out of zero must not pass for a finished level.
    for (int i = 0; i < 3; ++i) w.ReachShown();
    w.Frames(2);
    EXPECT_EQ(w.manager->currentDestination, 0);
    EXPECT_EQ(w.outcomes.completed, 0);
    EXPECT_EQ(platform::LogCapture::Get().Count("the level has no destinations to reach"), 1u);
}

TEST(LevelManager, AFailedLevelRaisesItsMessageOnceAndCanNoLongerBeWon) {
    ReachWorld w(1, 0);
    w.Begin();
    w.manager->OnLevelFail("Target Escaped");
    w.manager->OnLevelFail("Target Escaped");
    // The level has already ended in failure, so neither this arrival nor the direct completion
    // call may turn it into a win.
    w.ReachShown();
    w.manager->OnLevelComplete();
    EXPECT_EQ(w.outcomes.failed, (std::vector<std::string>{"Target Escaped"}));
    EXPECT_EQ(w.outcomes.completed, 0);
}

TEST(LevelManager, PutsThePlayerOnTheStartMarkerTurnedByTheMarkersOwnRotation) {
    ReachWorld w(1, 0);
    GameObject& block = w.engine.CreateGameObject("Street Block");
    block.transform().SetPosition({10, 0, 0});
    block.transform().SetEulerAngles({0, 90, 0});
    GameObject& start = w.engine.CreateGameObject("Start");
    start.SetParent(&block);
    start.transform().SetLocalPosition({0, 0, 4});
    start.transform().SetLocalEulerAngles({0, 30, 0});
    w.manager->playerStartPos = &start;
    w.Begin();
    const platform::Vector3 at = w.player->transform().position();
    EXPECT_NEAR(at.x, 14, 1e-4);  // the block's turn carries the marker to +X
    EXPECT_NEAR(at.z, 0, 1e-4);
    // The marker's world yaw is 90 + 30 = 120, yet the player gets 30: position is taken in world
    // space, rotation from the marker's local angles.
    EXPECT_NEAR(w.player->transform().eulerAngles().y, 30, 1e-3);
}

}  // namespace
}  // namespace game::missions_test
