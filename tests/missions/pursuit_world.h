#pragma once

#include "mission_world.h"
#include "platform/render/camera.h"
#include "platform/render/chase_camera.h"
#include "platform/scene/transform.h"
#include "platform/vehicle/vehicle_controller.h"
#include "player/player_health.h"
#include "vehicles/controller_switch.h"

#include <string>
#include <utility>

namespace game::missions_test {

using platform::Vector3;

// What a pursuit needs around it, without physics: the player, the play screen's control groups as plain
// objects, the driving rig, the main camera, the controller switch and the player's car (positions are set
// by hand). The level object is made by each test and activated by Begin, as the loader does it.
struct PursuitWorld : MissionWorld {
    GameObject* player = nullptr;
    PlayerHealth* health = nullptr;
    GameObject* tpsCanvas = nullptr;
    GameObject* vehicleCanvas = nullptr;
    GameObject* followCamera = nullptr;
    GameObject* mainCamera = nullptr;
    platform::ChaseCamera* chase = nullptr;
    ControllerSwitch* sw = nullptr;
    platform::VehicleController* car = nullptr;
    GameObject* level = nullptr;

    PursuitWorld() {
        mainCamera = &engine.CreateGameObject("Main Camera");
        mainCamera->SetTag("MainCamera");
        mainCamera->AddComponent<platform::Camera>();
        player = &engine.CreateGameObject("Player");
        health = &player->AddComponent<PlayerHealth>();
        followCamera = &engine.CreateGameObject("Follow Camera");
        followCamera->SetParent(player);
        tpsCanvas = &engine.CreateGameObject("TPS Controls");
        vehicleCanvas = &engine.CreateGameObject("Driving Controls");
        chase = &engine.CreateGameObject("Chase Camera").AddComponent<platform::ChaseCamera>();
        car = &engine.CreateGameObject("Player Car").AddComponent<platform::VehicleController>();
        sw = &engine.CreateGameObject("Controller Switch").AddComponent<ControllerSwitch>();
        sw->playerCamera = followCamera;
        sw->tpsCanvas = tpsCanvas;
        sw->vehicleCanvas = vehicleCanvas;
        sw->vehicleCamera = chase;
        level = &engine.CreateGameObject("Level");
        level->SetActive(false);
    }
    GameObject& Child(const std::string& name, bool active = true) {
        GameObject& o = engine.CreateGameObject(name);
        o.SetParent(level);
        o.SetActive(active);
        return o;
    }
    void Begin() {
        level->SetActive(true);
        Frames(1);
    }
    void Drive() {
        sw->currentCar = car;
        bus->OnEnterCar.Raise();
    }
    // Runs whole seconds (and a remainder) of 0.02 s frames.
    void Seconds(double s) { Frames(static_cast<int>(s / 0.02 + 0.5)); }
    // What is shown, as a word per piece, to compare whole states at once.
    std::string Shown(std::initializer_list<std::pair<const char*, GameObject*>> extra = {}) const {
        std::string s;
        auto add = [&](const char* name, GameObject* o) {
            if (o && o->activeInHierarchy()) s += std::string(s.empty() ? "" : " ") + name;
        };
        add("player", player);
        add("tps", tpsCanvas);
        add("driving", vehicleCanvas);
        add("chase", &chase->gameObject());
        for (auto [name, o] : extra) add(name, o);
        return s;
    }
};

}  // namespace game::missions_test
