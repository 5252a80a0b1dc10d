#pragma once

#include "characters/cop_state_manager.h"
#include "player/player_health.h"
#include "support/character_world.h"

#include <string>

namespace platform {
class AudioSource;
}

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

// A character world with a navigable 120 x 120 m floor, a player (PlayerHealth, 100 hit points, on a plain
// object) and officers built in code: a post object whose child 0 is the officer (a CharacterWorld character
// with an audio source, the game's Cop controller on its animator, a "Muzzle Flash" child and a
// CopStateManager) and children 1 and 2 the patrol points.
class CopWorld : public CharacterWorld {
  public:
    static constexpr double kStep = 0.02;

    PlayerHealth* player = nullptr;

    CopWorld();

    CopStateManager& Officer(const std::string& name, const CopOptions& options = {});
    platform::GameObject& playerObject() const { return player->gameObject(); }
    void Step(int frames = 1);

    static bool Alert(const CopStateManager& cop);
    static void Alarm(CopStateManager& cop);
    static platform::NavMeshAgent& Agent(const CopStateManager& cop);
    static platform::Animator& Anim(const CopStateManager& cop);
    static platform::AudioSource& Audio(const CopStateManager& cop);
    static platform::GameObject& Flash(const CopStateManager& cop);
    // The mesh's surface lies a cell above the floor: points on it are compared across the ground.
    static float FlatDistance(platform::Vector3 a, platform::Vector3 b);
    // "Idle", "Patrol", "Chase", "Shoot", "Death" or "none".
    static std::string StateName(const CopStateManager& cop);
};

}  // namespace game::test
