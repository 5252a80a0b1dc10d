#include "missions/follow_target_level_manager.h"

#include "core/event_manager.h"
#include "missions/suspicion_meter.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"
#include "platform/vehicle/vehicle_controller.h"
#include "player/player_health.h"
#include "vehicles/controller_switch.h"

#include <glm/geometric.hpp>

namespace game {
namespace {

void SetActive(platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.get()) o->SetActive(active);
}

bool PlayerIsDead() {
    const PlayerHealth* player = PlayerHealth::instance.TryGet();
    return player && player->isDead;
}

}  // namespace

void FollowTargetLevelManager::Initialize() {
    LevelManager::Initialize();
    if (platform::Camera* camera = platform::Camera::MainOf(engine())) mainCam = &camera->gameObject();
    target = targetCars.empty() ? platform::Ref<platform::GameObject>() : targetCars.front();
    if (platform::Slider* bar = suspicionBar.get()) bar->SetValue(0);
    suspicionGradient = suspicion_meter::MakeGradient();
    if (destinations.empty())
        platform::Log::Error(
            "FollowTargetLevelManager on {}: the level has no destinations, it cannot be won",
            gameObject().Path());
    if (!target)
        platform::Log::Error("FollowTargetLevelManager on {}: targetCars names no car to follow",
                             gameObject().Path());
}

void FollowTargetLevelManager::SubscribeToEvents() {
    LevelManager::SubscribeToEvents();
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnStartChase.Add(this, &FollowTargetLevelManager::OnStartMission);
}

void FollowTargetLevelManager::UnsubscribeToEvents() {
    LevelManager::UnsubscribeToEvents();
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnStartChase.Remove(this, &FollowTargetLevelManager::OnStartMission);
}

void FollowTargetLevelManager::ShowNextDestination() {
    // Every marker shown and the last one reached. A level authored without markers is reported at
    // Initialize instead of being won before the player did anything.
    if (!destinations.empty() && currentDestination >= static_cast<int>(destinations.size()))
        OnLevelComplete();
    LevelManager::ShowNextDestination();
}

void FollowTargetLevelManager::OnLevelComplete() {
    if (ended()) return;
    LevelManager::OnLevelComplete();
    levelComplete = true;
    if (platform::Slider* bar = suspicionBar.get()) bar->gameObject().SetActive(false);
    SetTargetCarsActive(false);
    SetActive(aiCarsParent, false);
}

void FollowTargetLevelManager::OnLevelFail(std::string message) {
    if (ended()) return;
    LevelManager::OnLevelFail(std::move(message));
    levelFail = true;
    SetActive(aiCarsParent, false);
}

void FollowTargetLevelManager::OnStartMission() {
    levelStart = true;
    SetActive(aiCarsParent, false);
    SetTargetCarsActive(true);
    if (platform::Slider* bar = suspicionBar.get()) bar->gameObject().SetActive(true);
    if (ControllerSwitch* cars = ControllerSwitch::instance.Get()) {
        SetActive(cars->tpsCanvas, false);
        SetActive(cars->vehicleCanvas, false);
        // No controls means the keyboard too: a car driven in with the key held would otherwise run into
        // the target while the player watches it. The car coasts until it is handed back.
        if (platform::VehicleController* car = cars->currentCar.get(); car && cars->inCar)
            car->controllable = false;
    }
    // The target's camera (a rig on the target car, shown with it) takes the view while the driving rig is
    // off.
    SetActive(vehicleCamera, false);
    SetActive(mainCam, true);
    Schedule("DisableEnemyCamera", kOpeningSeconds);
}

void FollowTargetLevelManager::DisableEnemyCamera() {
    SetActive(vehicleCamera, true);
    // The main camera stays on: here it is the one camera that draws, whichever rig it follows.
    SetActive(targetCamera, false);
    ControllerSwitch* cars = ControllerSwitch::instance.Get();
    if (!cars) return;
    // The chase is meant to be driven, but a player who set it off on foot gets the on-foot controls back
    // rather than nothing (there is no car to hand over).
    if (platform::VehicleController* car = cars->currentCar.get(); car && cars->inCar) {
        cars->SwitchToCar(*car);
    } else {
        cars->SwitchToTPS();
    }
}

bool FollowTargetLevelManager::PlayerPosition(platform::Vector3& at) const {
    if (const ControllerSwitch* cars = ControllerSwitch::instance.TryGet()) {
        if (const platform::VehicleController* car = cars->currentCar.get()) {
            at = car->transform().position();
            return true;
        }
    }
    if (const PlayerHealth* player = PlayerHealth::instance.TryGet()) {
        at = player->transform().position();
        return true;
    }
    return false;
}

void FollowTargetLevelManager::Update() {
    if (!levelStart || levelFail || levelComplete) return;
    const platform::GameObject* followed = target.get();
    platform::Vector3 player;
    if (!followed || !PlayerPosition(player)) {
        if (!reportedNoCar_) {
            reportedNoCar_ = true;
            platform::Log::Warning(
                "FollowTargetLevelManager on {}: the chase runs with {}, nothing is measured",
                gameObject().Path(), followed ? "no player" : "no target car");
        }
        return;
    }
    const float d = glm::distance(player, followed->transform().position());
    ShowMeter(suspicion_meter::Level(d, minDistance, maxDistance));

    const float dt = platform::Time::deltaTime();
    // The timers go on after the player's death, but a dead player has already lost: no second outcome.
    if (d < minDistance) {
        currentSuspicionTime += dt;
        if (currentSuspicionTime >= maxSuspicionTime && !PlayerIsDead()) OnLevelFail(kTooCloseMessage);
    } else {
        currentSuspicionTime = 0;
    }
    if (levelFail) return;
    if (d > maxDistance) {
        tooFarTime += dt;
        if (tooFarTime >= maxDistanceTimeLimit && !PlayerIsDead()) OnLevelFail(kEscapedMessage);
    } else {
        tooFarTime = 0;
    }
}

void FollowTargetLevelManager::ShowMeter(float level) {
    if (platform::Slider* bar = suspicionBar.get()) bar->SetValue(level);
    if (platform::UiImage* handle = sliderHandle.get()) handle->color = suspicionGradient.Evaluate(level);
}

void FollowTargetLevelManager::SetTargetCarsActive(bool active) {
    for (platform::Ref<platform::GameObject>& car : targetCars) SetActive(car, active);
}

void FollowTargetLevelManager::Describe(platform::Fields& f) {
    LevelManager::Describe(f);
    f("targetCars", targetCars);
    f("target", target);
    f("targetCamera", targetCamera);
    f("vehicleCamera", vehicleCamera);
    f("mainCam", mainCam);
    f("suspicionBarParent", suspicionBarParent);
    f("suspicionBar", suspicionBar);
    f("sliderHandle", sliderHandle);
    f("minDistance", minDistance);
    f("maxDistance", maxDistance);
    f("maxSuspicionTime", maxSuspicionTime);
    f("maxDistanceTimeLimit", maxDistanceTimeLimit);
    f("currentSuspicionTime", currentSuspicionTime);
    f("tooFarTime", tooFarTime);
    f("levelFail", levelFail);
    f("levelComplete", levelComplete);
    f("levelStart", levelStart);
    f("suspicionGradient", suspicionGradient);
    f("aiCarsParent", aiCarsParent);
    f.op("OnStartMission", &FollowTargetLevelManager::OnStartMission);
    f.op("DisableEnemyCamera", &FollowTargetLevelManager::DisableEnemyCamera);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::FollowTargetLevelManager)
