#include "player_world.h"

#include "weapons/holder_aim.h"
#include "weapons/holder_movement.h"

#include <gtest/gtest.h>

namespace game::player_test {
namespace {

// A gun's spread reads the player's stance through these two answers: they follow the machines' states.
TEST(HolderStance, ThePlayersMachinesAnswerIdleAndAimingFromTheirStates) {
    PlayerWorld w;
    const HolderMovement& movement = *w.movement;
    const HolderAim& aim = *w.aim;
    EXPECT_FALSE(movement.IsIdle()) << "no state before the first frame";
    w.Frames(2);
    EXPECT_TRUE(movement.IsIdle());
    EXPECT_FALSE(aim.IsAiming());
    w.Stick(0, 1);
    w.Frames(10);
    EXPECT_FALSE(movement.IsIdle());
    w.bus->OnAim.Raise();
    EXPECT_TRUE(aim.IsAiming());
    w.bus->OnHip.Raise();
    EXPECT_FALSE(aim.IsAiming());
    w.Stick(0, 0);
    w.Frames(10);
    EXPECT_TRUE(movement.IsIdle());
}

}  // namespace
}  // namespace game::player_test
