#include "missions/escape_level_manager.h"

#include "core/event_manager.h"
#include "platform/log/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "player/player_health.h"
#include "vehicles/controller_switch.h"

namespace game {
namespace {

void SetActive(platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace

void EscapeLevelManager::Initialize() {
    LevelManager::Initialize();
    timer = 0;
    if (enemyCars.empty())
        platform::Log::Error("EscapeLevelManager on {}: enemyCars is empty, nobody hunts the player",
                             gameObject().Path());
}

void EscapeLevelManager::SubscribeToEvents() {
    LevelManager::SubscribeToEvents();
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnStartChase.Add(this, &EscapeLevelManager::StartChase);
}

void EscapeLevelManager::UnsubscribeToEvents() {
    LevelManager::UnsubscribeToEvents();
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnStartChase.Remove(this, &EscapeLevelManager::StartChase);
}

void EscapeLevelManager::StartChase() {
    chaseStart = true;
    SetEnemyCarsActive(true);
    if (ControllerSwitch* cars = ControllerSwitch::instance.Get()) {
        SetActive(cars->tpsCanvas, false);
        SetActive(cars->vehicleCanvas, false);
    }
    Schedule("DisableEnemyCamera", kOpeningSeconds);
}

void EscapeLevelManager::DisableEnemyCamera() {
    SetActive(enemyCamera, false);
    ControllerSwitch* cars = ControllerSwitch::instance.Get();
    if (!cars) return;
    // The escape goes on on foot. A player who drove into the trigger is let out beside the car: switching
    // the controls alone would put the player back where they got in and leave the car running.
    if (cars->inCar) {
        cars->ExitCar();
    } else {
        cars->SwitchToTPS();
    }
}

void EscapeLevelManager::Update() {
    if (!chaseStart) return;
    timer += platform::Time::deltaTime();
    // The timer goes on after the player's death, but a dead player has lost and cannot win as well.
    const PlayerHealth* player = PlayerHealth::instance.TryGet();
    if (timer > timeToSurvive && !(player && player->isDead)) OnLevelComplete();
}

void EscapeLevelManager::OnLevelComplete() {
    if (ended()) return;
    LevelManager::OnLevelComplete();
    chaseStart = false;
    SetEnemyCarsActive(false);
}

void EscapeLevelManager::SetEnemyCarsActive(bool active) {
    for (platform::Ref<platform::GameObject>& car : enemyCars) SetActive(car, active);
}

void EscapeLevelManager::Describe(platform::Fields& f) {
    LevelManager::Describe(f);
    f("enemyCars", enemyCars);
    f("enemyCamera", enemyCamera);
    f("timeToSurvive", timeToSurvive);
    f("timer", timer);
    f("chaseStart", chaseStart);
    f.op("StartChase", &EscapeLevelManager::StartChase);
    f.op("DisableEnemyCamera", &EscapeLevelManager::DisableEnemyCamera);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::EscapeLevelManager)
