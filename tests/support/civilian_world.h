#pragma once

#include "characters/civilian_state_manager.h"
#include "support/box_geometry.h"
#include "support/character_world.h"

#include <string>

namespace game::test {

struct CivilianTuning {
    float walkSpeed = 1.5f;
    float runSpeed = 5;
    float idleTime = 0.5f;
    float wanderRadius = 8;
    float fleeRadius = 12;
    float alertTime = 1;
};

// The character world with a navigation mesh and civilians: each is a character of CharacterWorld with a
// CivilianStateManager on its root, its animator running the game's civilian controller. The mesh is baked
// from `navFloor` (by default a 40 x 40 m floor around the origin, top at y = 0) when Bake() is called.
class CivilianWorld : public CharacterWorld {
  public:
    static constexpr float kHalfFloor = 20;

    testing_support::BoxGeometry* navFloor = nullptr;

    explicit CivilianWorld(bool defaultFloor = true);
    void Bake();

    CivilianStateManager& Civilian(const std::string& name, const platform::Vector3& position,
                                   const CivilianTuning& tuning = {});

    // "Idle", "Walk", "Run", "Death" or "none", for readable failures.
    static std::string StateName(const CivilianStateManager& c);
    // Frames of 0.02 s until the civilian is in `state` (at most `seconds`); false when it never got there.
    bool RunUntil(const CivilianStateManager& c, const std::string& state, double seconds = 5);
};

}  // namespace game::test
