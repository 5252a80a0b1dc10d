#pragma once

#include "player/player_health.h"
#include "support/character_world.h"

#include <vector>

namespace platform {
class AudioSource;
class Component;
}  // namespace platform

namespace game::test {

// The world of the armed characters' tests (police, mission enemies): a navigable 120 x 120 m floor and a
// player (PlayerHealth, 100 hit points, on a plain object tagged "Player"), with the pieces an armed
// character adds to a CharacterWorld character and shortcuts to them.
class ArmedWorld : public CharacterWorld {
  public:
    static constexpr double kStep = 0.02;

    PlayerHealth* player = nullptr;

    ArmedWorld();

    platform::GameObject& playerObject() const { return player->gameObject(); }
    void Step(int frames = 1);
    // The frames (counted from the next one) in which the player lost health over `frames` steps, and how
    // much.
    struct ShotLog {
        std::vector<int> frames;
        std::vector<float> damage;
    };
    ShotLog RecordShots(int frames);
    // Puts the game's `controller` (content/controllers/<name>.json) on the character's animator, gives it an
    // audio source and an inactive "Muzzle Flash" child, and returns the flash.
    platform::GameObject& Arm(platform::GameObject& character, const char* controller);

    // The parts of the character a behaviour sits on.
    static bool Alert(const platform::Component& on);
    static platform::NavMeshAgent& Agent(const platform::Component& on);
    static platform::Animator& Anim(const platform::Component& on);
    static platform::AudioSource& Audio(const platform::Component& on);
    static platform::GameObject& Flash(const platform::Component& on);
    // The mesh's surface lies a cell above the floor: points on it are compared across the ground.
    static float FlatDistance(platform::Vector3 a, platform::Vector3 b);
};

}  // namespace game::test
