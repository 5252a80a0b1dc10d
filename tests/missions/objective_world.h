#pragma once

#include "mission_world.h"
#include "missions/level_instructions_manager.h"
#include "platform/math/rotation.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/template.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_controller.h"
#include "player/player_health.h"
#include "vehicles/controller_switch.h"

#include <memory>
#include <string>
#include <vector>

namespace game::missions_test {

using platform::Vector3;

// One level of kind T on a level object, with `markerCount` markers and `textCount` instruction texts, the
// scene's instructions panel, a player to place, and on request the controller switch with the content's
// car. The level object is activated by Begin, as the loader does it.
template <class T>
struct ObjectiveWorld : MissionWorld {
    GameObject* level = nullptr;
    std::vector<GameObject*> markers;
    T* manager = nullptr;
    platform::Text* text = nullptr;
    GameObject* player = nullptr;
    ControllerSwitch* cars = nullptr;
    platform::VehicleController* car = nullptr;

    ObjectiveWorld(int markerCount, int textCount) {
        GameObject& panel = engine.CreateGameObject("Instructions Panel");
        text = &panel.AddComponent<platform::Text>();
        auto& instructions = engine.CreateGameObject("Instructions").AddComponent<LevelInstructionsManager>();
        instructions.instructionTextDelay = 0;
        instructions.instructionsText = text;
        instructions.instructionsPanel = &panel;
        player = &engine.CreateGameObject("Player");
        player->SetTag("Player");
        player->AddComponent<PlayerHealth>();

        level = &engine.CreateGameObject("Level");
        level->SetActive(false);
        manager = &level->AddComponent<T>();
        for (int i = 0; i < markerCount; ++i) {
            GameObject& marker = engine.CreateGameObject("Marker " + std::to_string(i));
            marker.SetParent(level);
            marker.SetTag("Destination");
            markers.push_back(&marker);
            manager->destinations.emplace_back(&marker);
        }
        for (int i = 0; i < textCount; ++i)
            manager->instructions.push_back(u"text " + std::u16string(1, u'0' + i));
    }

    // An inactive group under the level with `size` members, as the scene holds its enemies.
    GameObject& Group(const std::string& name, int size) {
        GameObject& group = engine.CreateGameObject(name);
        group.SetParent(level);
        group.SetActive(false);
        for (int i = 0; i < size; ++i)
            engine.CreateGameObject(name + " " + std::to_string(i)).SetParent(&group);
        return group;
    }

    // The controller switch with the content's car, the player already driving it.
    void PlayerDrives() {
        auto& s = engine.CreateGameObject("Controller Switch").AddComponent<ControllerSwitch>();
        cars = &s;
        GameObject* carObject = platform::Instantiate(platform::LoadTemplate("Car"), Vector3(20, 0.05f, 0),
                                                      platform::QuaternionFromEuler({0, 0, 0}));
        car = carObject->GetComponent<platform::VehicleController>();
        Frames(1);
        s.currentCar = car;
        s.EnterCar();
    }

    void Begin() {
        level->SetActive(true);
        Frames(1);
    }
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (GameObject* marker : markers) shown.push_back(marker->activeSelf());
        return shown;
    }
    void ReachShown() {
        for (GameObject* marker : markers) {
            if (marker->activeSelf()) return Reach(*marker);
        }
        bus->OnPlayerReachedDestination.Raise();  // a reach with nothing on show
    }
    void Kill(int n = 1) {
        for (int i = 0; i < n; ++i) bus->OnTargetDied.Raise();
    }
    std::u16string Typed() { return text->text; }
};

}  // namespace game::missions_test
