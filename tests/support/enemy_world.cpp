#include "support/enemy_world.h"

#include "platform/anim/animator_controller_loader.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/generated_sounds.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/scene/template.h"
#include "platform/vehicle/vehicle_controller.h"
#include "support/box_geometry.h"
#include "vehicles/controller_switch.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>

namespace game::test {

using platform::GameObject;

namespace {

platform::AssetRef<platform::AnimatorController> EnemyController() {
    std::vector<std::string> errors;
    auto controller =
        platform::LoadAnimatorControllerFile(GRIDLOCK_CONTENT_DIR "/controllers/Enemy.json", errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    return {controller, "controller:Enemy"};
}

}  // namespace

EnemyWorld::EnemyWorld() {
    auto floor = std::make_unique<GameObject>("Nav Floor");
    floor->AddComponent<testing_support::BoxGeometry>().AddFloor(-60, 60, -60, 60);
    engine.AddRoot(std::move(floor));
    engine.Service<platform::NavMeshWorld>().Rebuild();

    auto p = std::make_unique<GameObject>("Player");
    p->SetTag("Player");
    player = &p->AddComponent<PlayerHealth>();
    engine.AddRoot(std::move(p));
}

EnemyStateManager& EnemyWorld::Enemy(const std::string& name, const EnemyOptions& o) {
    GameObject& enemy = Character(name, o.position).gameObject();
    enemy.GetComponentInChildren<platform::Animator>(true)->controller = EnemyController();
    enemy.GetComponent<platform::NavMeshAgent>()->speed = o.speed;
    enemy.AddComponent<platform::AudioSource>().playOnAwake = false;
    auto flash = std::make_unique<GameObject>("Muzzle Flash");
    flash->SetActive(false);
    GameObject& flashObject = enemy.AddChild(std::move(flash));

    auto& e = enemy.AddComponent<EnemyStateManager>();
    e.damage = o.damage;
    e.shootDelay = o.shootDelay;
    e.shootRadius = o.shootRadius;
    e.chaseRadius = o.chaseRadius;
    e.muzzleFlash = &flashObject;
    e.shootSound = {platform::MakeGeneratedSound("Shot"), "clip:Shot"};
    return e;
}

void EnemyWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kStep);
}

platform::VehicleController& EnemyWorld::DriveCar(const platform::Vector3& at) {
    if (!car_) {
        auto s = std::make_unique<GameObject>("Controller Switch");
        switch_ = &s->AddComponent<ControllerSwitch>();
        engine.AddRoot(std::move(s));
        GameObject* car =
            platform::Instantiate(platform::LoadTemplate("Car"), at, platform::Quaternion(1, 0, 0, 0));
        EXPECT_NE(car, nullptr) << "the car template";
        car_ = car->GetComponent<platform::VehicleController>();
        Step();  // the switch's first frame puts the player on foot
    }
    switch_->currentCar = car_;
    switch_->SwitchToCar(*car_);
    return *car_;
}

platform::NavMeshAgent& EnemyWorld::Agent(const EnemyStateManager& e) {
    return *e.gameObject().GetComponent<platform::NavMeshAgent>();
}
platform::Animator& EnemyWorld::Anim(const EnemyStateManager& e) {
    return *e.gameObject().GetComponentInChildren<platform::Animator>(true);
}
platform::AudioSource& EnemyWorld::Audio(const EnemyStateManager& e) {
    return *e.gameObject().GetComponent<platform::AudioSource>();
}
platform::GameObject& EnemyWorld::Flash(const EnemyStateManager& e) {
    return *e.gameObject().Find("Muzzle Flash");
}
bool EnemyWorld::Alert(const EnemyStateManager& e) {
    return e.gameObject().GetComponent<AlertManager>()->isAlert;
}

float EnemyWorld::FlatDistance(platform::Vector3 a, platform::Vector3 b) {
    a.y = b.y = 0;
    return glm::distance(a, b);
}

std::string EnemyWorld::StateName(const EnemyStateManager& e) {
    const BaseState* s = e.currentState();
    if (!s) return "none";
    if (s == e.Chase.get()) return "Chase";
    if (s == e.Shoot.get()) return "Shoot";
    if (s == e.Death.get()) return "Death";
    return "unknown";
}

BaseState& EnemyWorld::StateNamed(EnemyStateManager& e, const std::string& name) {
    if (name == "Shoot") return *e.Shoot;
    if (name == "Death") return *e.Death;
    return *e.Chase;
}

}  // namespace game::test
