#pragma once

#include "core/pool_manager.h"
#include "core/sound_manager.h"
#include "platform/physics/rigidbody.h"
#include "support/character_world.h"

#include <string>

namespace game::test {

// The character world with the game's five pools filled from the real templates in content/, a sound
// manager from the gameplay sound list, and helpers for walls and loose bodies.
class WeaponWorld : public CharacterWorld {
  public:
    PoolManager* pools = nullptr;
    platform::GameObject* poolContainer = nullptr;
    SoundManager* sounds = nullptr;

    // Pool sizes for "Bullet", "Blood", "BulletHole", "Spark" and "Explosion"; -1 leaves that pool out.
    explicit WeaponWorld(int bullets = 4, int blood = 2, int holes = 2, int sparks = 2, int explosions = 1);

    // A static box on the "Default" layer.
    platform::GameObject& Wall(const platform::Vector3& centre, const platform::Vector3& size);
    // A box body on the "Prop" layer, kinematic until something frees it.
    platform::Rigidbody& LooseBox(const platform::Vector3& position, bool kinematic = true);
    // Pooled objects of a pool that are handed out now.
    int ActiveInPool(const std::string& name) const;
};

}  // namespace game::test
