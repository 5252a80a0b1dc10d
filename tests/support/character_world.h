#pragma once

#include "characters/alert_manager.h"
#include "characters/drop_item.h"
#include "characters/health_manager.h"
#include "characters/npc_spawner.h"
#include "characters/ragdoll_manager.h"
#include "characters/target_character.h"
#include "core/event_manager.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <memory>
#include <string>
#include <vector>

namespace game::test {

// Counts raises of a payload-free event.
class EventCounter : public platform::Behaviour {
  public:
    int count = 0;
    void Hit() { ++count; }
};

struct CharacterOptions {
    float health = 100;
    bool target = false;
    bool cash = true;
    int layer = -1;  // -1: the "NPC" layer
    platform::GameObject* parent = nullptr;
};

// A fresh engine with a bus, a ground box and characters built in code: a root with the four character
// behaviours and a navigation agent, a "Model" child with an animator, and three jointed bone bodies
// (Hips, Chest under Hips, Head under Chest), each a box tagged "NPC" authored as a dynamic body so the
// first frame's SetRagdoll(false) is what makes them kinematic.
class CharacterWorld {
  public:
    platform::Engine engine;
    EventManager* bus = nullptr;
    EventCounter* targetDied = nullptr;
    platform::AssetRef<platform::Template> cash;

    CharacterWorld();

    HealthManager& Character(const std::string& name, const platform::Vector3& position,
                             const CharacterOptions& options = {});
    platform::GameObject& Spawner(const std::string& name, EventCounter** died,
                                  platform::GameObject* parent = nullptr);
    std::vector<platform::Rigidbody*> Bodies(const HealthManager& h) const;
    std::vector<platform::GameObject*> CashPickups() const { return engine.FindGameObjectsWithTag("Cash"); }
    void Seconds(double seconds);  // frames of 0.02 s
};

}  // namespace game::test
