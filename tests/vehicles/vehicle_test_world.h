#pragma once

// Pieces of the vehicle tests' worlds built in code: the flat ground a car drives on and the player as the
// vehicle code meets it.

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "player/player_health.h"

#include <memory>
#include <string>

namespace game::vehicle_test {

// A box `size` metres square whose top is at y = 0, on `layer` when one is given.
inline platform::GameObject& AddGround(platform::Engine& engine, float size, int layer = -1) {
    auto ground = std::make_unique<platform::GameObject>("Ground");
    if (layer >= 0) ground->SetLayer(layer);
    ground->transform().SetLocalPosition({0, -0.5f, 0});
    ground->AddComponent<platform::BoxCollider>().SetSize({size, 1, size});
    return engine.AddRoot(std::move(ground));
}

// The player standing at `at`: tagged "Player", its health behaviour and a kinematic 1.8 m capsule (on
// `layer` when one is given).
inline platform::GameObject& AddPlayer(platform::Engine& engine, platform::Vector3 at, int layer = -1) {
    auto p = std::make_unique<platform::GameObject>("Player");
    p->SetTag("Player");
    if (layer >= 0) p->SetLayer(layer);
    p->transform().SetLocalPosition(at);
    p->AddComponent<PlayerHealth>();
    p->AddComponent<platform::Rigidbody>().isKinematic = true;
    auto& capsule = p->AddComponent<platform::CapsuleCollider>();
    capsule.SetCenter({0, 1, 0});
    capsule.SetHeight(1.8f);
    capsule.SetRadius(0.4f);
    return engine.AddRoot(std::move(p));
}

}  // namespace game::vehicle_test
