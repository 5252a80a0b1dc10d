/*
 * Sets up a world for testing NPC spawners without an authored scene. The constructor makes two
 * light character templates, an event bus and a culler box parked far off. Spawner then adds
 * trigger boxes that spawn those characters. A test moves the culler over a spawner, runs frames,
 * and examines or kills what appeared beneath it.
 */
#include "support/spawner_world.h"

#include "core/event_manager.h"
#include "core/tag_names.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace game::test {

using platform::GameObject;
using platform::Vector3;

namespace {

// Builds a template from JSON in memory, with no file behind it; the "(test)" path is just a
// label. The name is written into the root object as well as the template, and the JSON is const
// once shared.
platform::AssetRef<platform::Template> LightCharacter(const std::string& name) {
    auto t = std::make_shared<platform::Template>();
    t->name = name;
    t->file = "(test) " + name;
    nlohmann::json root = nlohmann::json::parse(R"({
        "layer": "NPC",
        "components": [
            {"type": "HealthManager", "health": 10},
            {"type": "RagdollManager"},
            {"type": "AlertManager", "NPCLayer": ["NPC"]},
            {"type": "DropItem"}
        ]
    })");
    root["name"] = name;
    t->root = std::make_shared<const nlohmann::json>(std::move(root));
    return {t, "template:" + name};
}

}  // namespace

SpawnerWorld::SpawnerWorld(uint64_t seed) : engine(platform::EngineConfig{GRIDLOCK_CONTENT_DIR, seed}) {
    platform::Log::SetConsoleEnabled(false);
    walker = LightCharacter("Walker");
    jogger = LightCharacter("Jogger");
    auto board = std::make_unique<GameObject>("EventManager");
    board->AddComponent<EventManager>();
    engine.AddRoot(std::move(board));

    auto o = std::make_unique<GameObject>("Object Culler");
    o->SetTag(tag_names::kObjectCuller);
    o->SetLayer(platform::Layers::NameToLayer("Culler"));
    o->transform().SetLocalPosition(kFarAway);
    // Kinematic, so gravity and collisions do not move the box and it stays where MoveCuller puts
    // it.
    o->AddComponent<platform::Rigidbody>().isKinematic = true;
    auto& box = o->AddComponent<platform::BoxCollider>();
    box.SetTrigger(true);
    // With an unrotated 2 m spawner box, the two overlap once their centres are less than 5 + 1 =
    // 6 m apart on each axis.
    box.SetSize({kCullerSize, kCullerSize, kCullerSize});
    culler = &o->AddComponent<ObjectCuller>();
    engine.AddRoot(std::move(o));
}

NPCSpawner& SpawnerWorld::Spawner(const std::string& name, const SpawnerOptions& options) {
    auto o = std::make_unique<GameObject>(name);
    o->SetLayer(platform::Layers::NameToLayer("Trigger"));
    o->transform().SetLocalPosition(options.position);
    o->transform().SetLocalEulerAngles({0, options.yawDegrees, 0});
    auto& box = o->AddComponent<platform::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize({2, 2, 2});
    auto& spawner = o->AddComponent<NPCSpawner>();
    spawner.characterType = options.type;
    // Only the field matching the type is filled. Jogger is left out here, so a test wanting a mix
    // adds it to civilians itself.
    if (options.type == CharacterType::Cop)
        spawner.cop = walker;
    else
        spawner.civilians = {walker};
    // Added before the other children so that it takes index 0; options.children[0] therefore
    // becomes child 1.
    o->AddChild(std::make_unique<GameObject>("Placeholder"));
    for (const std::string& child : options.children) o->AddChild(std::make_unique<GameObject>(child));
    // The object joins the engine fully configured, and the returned reference stays usable
    // because ownership of the object moves without moving the object itself.
    engine.AddRoot(std::move(o));
    return spawner;
}

void SpawnerWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02);
}

void SpawnerWorld::Seconds(double seconds) {
    // Rounds to the nearest frame, so 7 s gives 350 frames even if the division lands a hair below
    // the whole number.
    Frames(static_cast<int>(std::lround(seconds / 0.02)));
}

// Looks at direct children alone. The placeholder and the named extra children carry no
// HealthManager, so they are left out.
std::vector<GameObject*> SpawnerWorld::Characters(const NPCSpawner& spawner) {
    std::vector<GameObject*> out;
    for (const auto& child : spawner.gameObject().children()) {
        if (child->GetComponent<HealthManager>()) out.push_back(child.get());
    }
    return out;
}

// The damage far exceeds the 10 health of the light templates, so one call is enough. The
// character must carry a HealthManager.
void SpawnerWorld::Kill(GameObject& character) {
    character.GetComponent<HealthManager>()->TakeDamage(1000);
}

}  // namespace game::test
