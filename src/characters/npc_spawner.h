#pragma once

#include "characters/character_type.h"
#include "platform/events/event.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "platform/scene/template.h"

#include <vector>

namespace platform {
class GameObject;
class Random;
}  // namespace platform

namespace game {

// A point in the city that keeps one character alive near the player. Its trigger volume hears the culling
// volume (tag "Object Culler") that follows the player: entering creates the character, leaving destroys it
// outright (no pooling, so the far city costs only its trigger volumes). A character that dies raises
// OnCharacterDied here, and a replacement is created after a random whole-second delay wherever the culler
// is by then.
//
// Authoring: child 0 is a placeholder the first frame removes. Removing it shifts the other children down by
// one, and an officer reads its patrol points from its parent's children 1 and 2 when it starts (always after
// the removal), so a police spawner carries its two patrol points as authored children 2 and 3.
class NPCSpawner : public platform::Behaviour {
  public:
    platform::Event OnCharacterDied{"OnCharacterDied", kChannel};
    CharacterType characterType = CharacterType::Civilian;
    platform::AssetRef<platform::Template> cop;  // the officer, for a Cop spawner
    std::vector<platform::AssetRef<platform::Template>>
        civilians;                                  // one drawn per spawn, for a Civilian spawner
    platform::Ref<platform::GameObject> character;  // the one created last; empty once destroyed

    // The trace channel of the spawners' events (the scenario runner's {"trace": "spawners"}).
    static constexpr const char* kChannel = "spawners";
    // Replacement delays in whole seconds, lower bound included, upper bound excluded.
    static constexpr int kCivilianDelayMin = 4;
    static constexpr int kCivilianDelayEnd = 10;
    static constexpr int kCopDelayMin = 30;
    static constexpr int kCopDelayEnd = 90;
    // Kinds of civilian one spawner draws from: plenty for variety, and a list past it is a content mistake.
    static constexpr long long kMaxCivilianKinds = 64;

    // One replacement delay for a spawner of `type`, drawn from `random`.
    static int DrawRespawnDelay(CharacterType type, platform::Random& random);

    // A copy of the template at the spawner's pose as its last child; `character` = the copy.
    void SpawnCharacter();
    // Destroys `character` (alive, dying or dead) and empties it.
    void DestroyCharacter();

    void Describe(platform::Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;

  protected:
    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

  private:
    void ScheduleReplacement();
    const platform::AssetRef<platform::Template>* ChooseTemplate();

    bool reportedMisconfigured_ = false;
};

}  // namespace game
