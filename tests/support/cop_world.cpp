#include "support/cop_world.h"

#include "platform/anim/animator_controller_loader.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/generated_sounds.h"
#include "platform/nav/nav_mesh_world.h"
#include "support/box_geometry.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>

namespace game::test {

using platform::GameObject;

namespace {

platform::AssetRef<platform::AnimatorController> CopController() {
    std::vector<std::string> errors;
    auto controller =
        platform::LoadAnimatorControllerFile(GRIDLOCK_CONTENT_DIR "/controllers/Cop.json", errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    return {controller, "controller:Cop"};
}

}  // namespace

CopWorld::CopWorld() {
    auto floor = std::make_unique<GameObject>("Nav Floor");
    floor->AddComponent<testing_support::BoxGeometry>().AddFloor(-60, 60, -60, 60);
    engine.AddRoot(std::move(floor));
    engine.Service<platform::NavMeshWorld>().Rebuild();

    auto p = std::make_unique<GameObject>("Player");
    p->SetTag("Player");
    player = &p->AddComponent<PlayerHealth>();
    engine.AddRoot(std::move(p));
}

CopStateManager& CopWorld::Officer(const std::string& name, const CopOptions& o) {
    auto postObject = std::make_unique<GameObject>(name + " Post");
    postObject->transform().SetLocalPosition(o.post);
    GameObject& post = engine.AddRoot(std::move(postObject));
    // Child 0 of the post; the position is local to it.
    GameObject& officer = Character(name, o.officer, {.parent = &post}).gameObject();
    for (const auto& [pointName, at] :
         {std::pair{"Patrol Point 1", o.point1}, std::pair{"Patrol Point 2", o.point2}}) {
        auto point = std::make_unique<GameObject>(pointName);
        point->transform().SetLocalPosition(at);
        post.AddChild(std::move(point));
    }
    officer.GetComponentInChildren<platform::Animator>(true)->controller = CopController();
    officer.AddComponent<platform::AudioSource>().playOnAwake = false;
    auto flash = std::make_unique<GameObject>("Muzzle Flash");
    flash->SetActive(false);
    GameObject& flashObject = officer.AddChild(std::move(flash));

    auto& cop = officer.AddComponent<CopStateManager>();
    cop.walkSpeed = o.walkSpeed;
    cop.runSpeed = o.runSpeed;
    cop.damage = o.damage;
    cop.shootDelay = o.shootDelay;
    cop.shootRadius = o.shootRadius;
    cop.chaseRadius = o.chaseRadius;
    cop.leaveAloneRadius = o.leaveAloneRadius;
    cop.idleTime = o.idleTime;
    cop.muzzleFlash = &flashObject;
    cop.shootSound = {platform::MakeGeneratedSound("Shot"), "clip:Shot"};
    return cop;
}

void CopWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kStep);
}

bool CopWorld::Alert(const CopStateManager& cop) {
    return cop.gameObject().GetComponent<AlertManager>()->isAlert;
}
void CopWorld::Alarm(CopStateManager& cop) {
    cop.gameObject().GetComponent<AlertManager>()->isAlert = true;
}
platform::NavMeshAgent& CopWorld::Agent(const CopStateManager& cop) {
    return *cop.gameObject().GetComponent<platform::NavMeshAgent>();
}
platform::Animator& CopWorld::Anim(const CopStateManager& cop) {
    return *cop.gameObject().GetComponentInChildren<platform::Animator>(true);
}
platform::AudioSource& CopWorld::Audio(const CopStateManager& cop) {
    return *cop.gameObject().GetComponent<platform::AudioSource>();
}
platform::GameObject& CopWorld::Flash(const CopStateManager& cop) {
    return *cop.gameObject().Find("Muzzle Flash");
}

float CopWorld::FlatDistance(platform::Vector3 a, platform::Vector3 b) {
    a.y = b.y = 0;
    return glm::distance(a, b);
}

std::string CopWorld::StateName(const CopStateManager& cop) {
    const BaseState* s = cop.currentState();
    if (!s) return "none";
    if (s == cop.Idle.get()) return "Idle";
    if (s == cop.Patrol.get()) return "Patrol";
    if (s == cop.Chase.get()) return "Chase";
    if (s == cop.Shoot.get()) return "Shoot";
    if (s == cop.Death.get()) return "Death";
    return "unknown";
}

}  // namespace game::test
