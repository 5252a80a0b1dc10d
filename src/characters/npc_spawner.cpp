#include "characters/npc_spawner.h"

#include "core/tag_names.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/count_limit.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace game {

int NPCSpawner::DrawRespawnDelay(CharacterType type, platform::Random& random) {
    return type == CharacterType::Cop ? random.Range(kCopDelayMin, kCopDelayEnd)
                                      : random.Range(kCivilianDelayMin, kCivilianDelayEnd);
}

void NPCSpawner::Start() {
    if (platform::GameObject* placeholder = gameObject().GetChild(0)) engine().Destroy(*placeholder);
    OnCharacterDied.Add(this, &NPCSpawner::ScheduleReplacement);
}

void NPCSpawner::ScheduleReplacement() {
    // The scheduled spawn does not look for the culler: a replacement may appear out of its reach and then
    // stays until the culler comes and goes again.
    Schedule("SpawnCharacter", DrawRespawnDelay(characterType, engine().random()));
}

const platform::AssetRef<platform::Template>* NPCSpawner::ChooseTemplate() {
    if (characterType == CharacterType::Cop) return cop ? &cop : nullptr;
    if (civilians.empty()) return nullptr;
    const int k = engine().random().Range(0, static_cast<int>(civilians.size()));
    return &civilians[static_cast<size_t>(k)];
}

void NPCSpawner::SpawnCharacter() {
    const platform::AssetRef<platform::Template>* original = ChooseTemplate();
    if (!original) {
        // A content slip (a Civilian spawner without templates, a Cop spawner without the officer): the
        // spawner stays empty, and says so once rather than on every pass of the culler.
        if (!reportedMisconfigured_) {
            reportedMisconfigured_ = true;
            platform::Log::Error("NPCSpawner '{}': {} has no character template to spawn",
                                 gameObject().Path(),
                                 characterType == CharacterType::Cop ? "cop" : "civilians");
        }
        return;
    }
    const platform::Transform& t = transform();
    platform::GameObject* copy = platform::Instantiate(*original, t.position(), t.rotation(), &gameObject());
    // An empty entry in the civilians list leaves the spawner empty (Instantiate has logged it).
    character = platform::Ref<platform::GameObject>(copy);
}

void NPCSpawner::DestroyCharacter() {
    if (platform::GameObject* c = character.get()) engine().Destroy(*c);
    // Emptied at once: the destroy waits for the end of the frame, and a culler coming back within the frame
    // must find the spawner empty.
    character = {};
}

void NPCSpawner::OnTriggerEnter(platform::Collider& other) {
    if (other.gameObject().CompareTag(tag_names::kObjectCuller) && !character) SpawnCharacter();
}

void NPCSpawner::OnTriggerExit(platform::Collider& other) {
    if (other.gameObject().CompareTag(tag_names::kObjectCuller) && character) DestroyCharacter();
}

void NPCSpawner::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("characterType", characterType);
    f("cop", cop);
    f("civilians", civilians);
    f("character", character);
    f.op("SpawnCharacter", &NPCSpawner::SpawnCharacter);
    f.op("DestroyCharacter", &NPCSpawner::DestroyCharacter);
}

bool NPCSpawner::Validate(std::vector<std::string>& errors) const {
    return platform::CheckCountLimit(errors, "civilians (templates listed)",
                                     static_cast<long long>(civilians.size()), kMaxCivilianKinds);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::NPCSpawner)
