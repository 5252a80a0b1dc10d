/*
 * Chooses which level object of the scene is active and remembers the player's progress in the
 * preferences. Start reads the saved index, brings it into range, activates that level and only
 * then listens for the request to go on. Advancing stores the new index before switching objects,
 * and reloading the scene leads back through Start to the stored level.
 */
#include "missions/level_loader.h"

#include "core/event_manager.h"
#include "core/pref_keys.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"

namespace game {

void LevelLoader::Awake() {
    instance.Overwrite(this);
}

void LevelLoader::Start() {
    currentLevel = SavedLevel();
    LoadLevel(currentLevel);
    SubscribeToEvents();
}

int LevelLoader::SavedLevel() const {
    const int saved = platform::Prefs::GetInt(pref_keys::kLevel, 0);
    const int count = static_cast<int>(levels.size());
    if (count == 0) {
        platform::Log::Error("LevelLoader on {}: the level list is empty, no level can be played",
                             gameObject().Path());
        return 0;
    }
    if (saved >= 0 && saved < count) return saved;
    // With 12 levels, a saved 15 plays level 11 and a saved -2 plays level 0.
    const int played = saved < 0 ? 0 : count - 1;
    platform::Log::Warning(
        "LevelLoader on {}: the saved \"{}\" {} is not one of the {} levels; playing level {}",
        gameObject().Path(), pref_keys::kLevel, saved, count, played);
    return played;
}

void LevelLoader::LoadLevel(int index) {
    // Every level is switched off before one is switched on, so two levels are not left active
    // together. An index outside the list leaves them all off.
    for (platform::Ref<platform::GameObject>& level : levels) {
        if (platform::GameObject* object = level.get()) object->SetActive(false);
    }
    if (index < 0 || index >= static_cast<int>(levels.size())) return;
    if (platform::GameObject* object = levels[static_cast<size_t>(index)].get()) {
        object->SetActive(true);
    } else {
        platform::Log::Error("LevelLoader on {}: level {} names no object", gameObject().Path(), index);
    }
}

void LevelLoader::LoadNextLevel() {
    // The cast comes before the subtraction: with an empty list the right side is -1 and the call
    // returns, whereas an unsigned size would wrap to a huge number.
    if (currentLevel >= static_cast<int>(levels.size()) - 1) return;
    currentLevel += 1;
    platform::Prefs::SetInt(pref_keys::kLevel, currentLevel);
    LoadLevel(currentLevel);
}

void LevelLoader::ReloadCurrentLevel() {
    platform::SceneManager& scenes = platform::SceneManager::Current();
    // Neither currentLevel nor the preference changes here; the new scene's loader reads the saved
    // index again.
    scenes.LoadScene(scenes.activeSceneName());
}

void LevelLoader::SubscribeToEvents() {
    // Never withdrawn: the loader lives exactly as long as the scene and its board.
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnLoadNextLevel.Add(this, &LevelLoader::LoadNextLevel);
}

void LevelLoader::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("levels", levels);
    f("currentLevel", currentLevel);
    f.op("LoadNextLevel", &LevelLoader::LoadNextLevel);
    f.op("ReloadCurrentLevel", &LevelLoader::ReloadCurrentLevel);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::LevelLoader)
