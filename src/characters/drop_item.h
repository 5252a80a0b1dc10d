#pragma once

#include "platform/scene/asset_ref.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/template.h"

#include <string>

namespace game {

// The cash a character leaves where it dies: one copy of `item` (a pickup whose trigger is tagged "Cash").
// Where the scene's PoolManager has a pool named `poolName` (made of the same pickup), the pickup is taken
// from it instead, and the player's pickup puts it back: a street where people die every few seconds then
// builds nothing while it plays.
class DropItem : public platform::Behaviour {
  public:
    static constexpr float kDropHeight = 0.75f;  // metres above the character's position

    platform::AssetRef<platform::Template> item;  // empty: nothing falls
    std::string poolName;                         // empty, or no such pool in the scene: a copy of `item`

    // At the character's position + (u, 0.75, v), u then v drawn from [0, 1] on the engine's random source,
    // unrotated, as a scene root.
    void SpawnCash();

    void Describe(platform::Fields& f) override;
};

}  // namespace game
