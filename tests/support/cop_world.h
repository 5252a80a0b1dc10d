#pragma once

#include "characters/cop_state_manager.h"
#include "support/armed_world.h"

#include <string>

namespace game::test {

struct CopOptions {
    platform::Vector3 post{0, 0, 0};
    platform::Vector3 point1{-6, 0, 0};  // patrol points, relative to the post
    platform::Vector3 point2{6, 0, 0};
    platform::Vector3 officer{0, 0, 0};  // relative to the post
    float walkSpeed = 1.5f;
    float runSpeed = 5;
    float damage = 5;
    float shootDelay = 0.8f;
    float shootRadius = 10;
    float chaseRadius = 15;
    float leaveAloneRadius = 40;
    float idleTime = 3;
};

// The armed characters' world with officers built in code: a post object whose child 0 is the officer (a
// CharacterWorld character with an audio source, the game's Cop controller on its animator, a "Muzzle Flash"
// child and a CopStateManager) and children 1 and 2 the patrol points.
class CopWorld : public ArmedWorld {
  public:
    CopStateManager& Officer(const std::string& name, const CopOptions& options = {});

    static void Alarm(CopStateManager& cop);
    // "Idle", "Patrol", "Chase", "Shoot", "Death" or "none".
    static std::string StateName(const CopStateManager& cop);
};

}  // namespace game::test
