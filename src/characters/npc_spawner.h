#pragma once

#include "platform/events/event.h"
#include "platform/scene/behaviour.h"

namespace game {

// A point in the city that keeps one character alive near the player. For now only the death report: the
// character it made raises OnCharacterDied when it dies (the spawning and culling come with the spawner's
// own work).
class NPCSpawner : public platform::Behaviour {
  public:
    platform::Event OnCharacterDied{"OnCharacterDied", kChannel};

    // The trace channel of the spawners' events (the scenario runner's {"trace": "spawners"}).
    static constexpr const char* kChannel = "spawners";

    void Describe(platform::Fields& f) override;
};

}  // namespace game
