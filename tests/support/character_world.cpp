/*
 * Builds the scene the character tests run in: an event bus with a death counter, a ground box,
 * and characters or spawners on request. A character is assembled as a detached tree of root,
 * model and bones, and joins the engine or a given parent once complete. Nothing advances until
 * frames are run, so a test can adjust the returned components first. Raw pointers kept here refer
 * to objects the engine owns.
 */
#include "support/character_world.h"

#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/layers.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace game::test {

using platform::GameObject;
using platform::Vector3;

namespace {

// Parsed from a literal, so no content file is needed. The "Cash" tag is what CashPickups searches
// for.
platform::AssetRef<platform::Template> CashTemplate() {
    auto t = std::make_shared<platform::Template>();
    t->name = "CashPickup";
    t->file = "(test) CashPickup";
    t->root = std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({
        "name": "Cash Pickup", "tag": "Cash", "layer": "Pickup",
        "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.4}]
    })"));
    return {t, "template:CashPickup"};
}

}  // namespace

CharacterWorld::CharacterWorld() {
    platform::Log::SetConsoleEnabled(false);
    cash = CashTemplate();
    auto board = std::make_unique<GameObject>("EventManager");
    bus = &board->AddComponent<EventManager>();
    targetDied = &board->AddComponent<EventCounter>();
    engine.AddRoot(std::move(board));
    // The counter sits on the same object as the bus, so the subscriber and the event it listens
    // to live equally long.
    bus->OnTargetDied.Add(targetDied, &EventCounter::Hit);

    auto ground = std::make_unique<GameObject>("Ground");
    // A box 1 high centred at -0.5 has its top at y = 0, the height characters are placed on.
    ground->transform().SetLocalPosition({0, -0.5f, 0});
    ground->SetLayer(platform::Layers::NameToLayer("Ground"));
    ground->AddComponent<platform::BoxCollider>().SetSize({200, 1, 200});
    engine.AddRoot(std::move(ground));
}

HealthManager& CharacterWorld::Character(const std::string& name, const Vector3& position,
                                         const CharacterOptions& options) {
    // Layer 0 counts as a real choice; a negative value falls back to "NPC". The layer goes to the
    // bones, not to the root.
    const int layer = options.layer >= 0 ? options.layer : platform::Layers::NameToLayer("NPC");
    auto root = std::make_unique<GameObject>(name);
    root->transform().SetLocalPosition(position);
    auto& health = root->AddComponent<HealthManager>();
    health.health = options.health;
    root->AddComponent<RagdollManager>();
    // This mask stays on "NPC" even when the options put the bones on another layer.
    root->AddComponent<AlertManager>().NPCLayer = platform::Layers::GetMask("NPC");
    auto& drop = root->AddComponent<DropItem>();
    if (options.cash) drop.item = cash;
    if (options.target) root->AddComponent<TargetCharacter>();
    // The agent, like the animator below, stays idle until some code enables it.
    root->AddComponent<platform::NavMeshAgent>().SetEnabled(false);

    auto model = std::make_unique<GameObject>("Model");
    model->AddComponent<platform::Animator>().SetEnabled(false);
    root->AddChild(std::move(model));

    // Each bone below the one before, as in the character template.
    struct Bone {
        const char* name;
        Vector3 local;
        Vector3 size;
    };
    // Offsets are relative to the bone above, so the centres lie 1.0, 1.4 and 1.85 above the root.
    const Bone bones[] = {{"Hips", {0, 1.0f, 0}, {0.35f, 0.2f, 0.2f}},
                          {"Chest", {0, 0.4f, 0}, {0.4f, 0.4f, 0.22f}},
                          {"Head", {0, 0.45f, 0}, {0.22f, 0.25f, 0.22f}}};
    GameObject* parent = root.get();
    platform::Rigidbody* previous = nullptr;
    for (const Bone& b : bones) {
        auto bone = std::make_unique<GameObject>(b.name);
        bone->SetTag("NPC");
        bone->SetLayer(layer);
        bone->transform().SetLocalPosition(b.local);
        auto& body = bone->AddComponent<platform::Rigidbody>();
        body.mass = 5;
        bone->AddComponent<platform::BoxCollider>().SetSize(b.size);
        if (previous) {
            auto& joint = bone->AddComponent<platform::CharacterJoint>();
            joint.connectedBody = previous;
            // The anchor lies 0.05 below the bone's lower face, in the gap to the bone beneath:
            // -0.25 for the chest, -0.175 for the head. The hips come first and get no joint.
            joint.anchor = {0, -b.size.y / 2 - 0.05f, 0};
        }
        previous = &body;
        // Taken before the move empties `bone`, since the next bone needs this one as its parent.
        GameObject* raw = bone.get();
        parent->AddChild(std::move(bone));
        parent = raw;
    }
    // Under a parent, the position set above counts as local to that parent.
    GameObject* attached =
        options.parent ? &options.parent->AddChild(std::move(root)) : &engine.AddRoot(std::move(root));
    return *attached->GetComponent<HealthManager>();
}

// The counter subscribes to this spawner's own event, so deaths are counted per spawner. `died`
// may be null when the count is not wanted.
GameObject& CharacterWorld::Spawner(const std::string& name, EventCounter** died, GameObject* parent) {
    auto o = std::make_unique<GameObject>(name);
    auto& spawner = o->AddComponent<NPCSpawner>();
    auto& counter = o->AddComponent<EventCounter>();
    spawner.OnCharacterDied.Add(&counter, &EventCounter::Hit);
    if (died) *died = &counter;
    // As authored: the spawner's first frame removes its child 0, not the characters placed under it.
    o->AddChild(std::make_unique<GameObject>("Placeholder"));
    return parent ? parent->AddChild(std::move(o)) : engine.AddRoot(std::move(o));
}

std::vector<platform::Rigidbody*> CharacterWorld::Bodies(const HealthManager& h) const {
    return h.gameObject().GetComponentsInChildren<platform::Rigidbody>();
}

void CharacterWorld::Seconds(double seconds) {
    // Rounding keeps a quotient just short of a whole number from losing a frame: 0.5 s gives 25
    // frames, and less than 0.01 s gives none.
    const int frames = static_cast<int>(std::lround(seconds / 0.02));
    for (int i = 0; i < frames; ++i) engine.Frame(0.02);
}

}  // namespace game::test
