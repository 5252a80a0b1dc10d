#pragma once

#include "characters/character_type.h"
#include "characters/health_manager.h"
#include "characters/npc_spawner.h"
#include "characters/object_culler.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game::test {

struct SpawnerOptions {
    CharacterType type = CharacterType::Civilian;
    platform::Vector3 position{0, 0, 0};
    float yawDegrees = 0;
    // Extra authored children after the placeholder at index 0 (a police spawner's patrol points).
    std::vector<std::string> children{};
};

// A seeded engine with an event bus, a culler (a kinematic trigger box tagged "Object Culler", as the
// content's culler is) parked far away, and spawners built in code: a trigger box with an NPCSpawner and a
// placeholder child 0. The characters are light templates made in code ("Walker", "Jogger"): a root with the
// four character behaviours and no bones, so a killed one still lies 7 s before removing itself.
class SpawnerWorld {
  public:
    static constexpr float kCullerSize = 10;  // metres, the side of the culler's box
    static inline const platform::Vector3 kFarAway{500, 0, 500};

    platform::Engine engine;
    platform::AssetRef<platform::Template> walker;
    platform::AssetRef<platform::Template> jogger;
    ObjectCuller* culler = nullptr;

    explicit SpawnerWorld(uint64_t seed = 1);

    // A Civilian spawner gets {walker} and a Cop spawner gets walker as its officer, unless changed after.
    NPCSpawner& Spawner(const std::string& name, const SpawnerOptions& options = {});
    void MoveCuller(const platform::Vector3& to) { culler->transform().SetPosition(to); }
    void Frames(int n);
    void Seconds(double seconds);  // frames of 0.02 s
    // Frames until `done` holds or `limit` seconds passed; the game seconds it took.
    template <class F>
    double Until(F done, double limit) {
        const double from = engine.time().time();
        while (!done() && engine.time().time() - from < limit) engine.Frame(0.02);
        return engine.time().time() - from;
    }
    // The characters under a spawner (its children that carry a HealthManager).
    static std::vector<platform::GameObject*> Characters(const NPCSpawner& spawner);
    static void Kill(platform::GameObject& character);
};

}  // namespace game::test
