/*
 * Adds wandering civilians and a navigation floor to the character world. The constructor seeds
 * the engine's random numbers and places the floor geometry but does not bake it, so a test can
 * add boxes to navFloor before calling Bake. Civilian then dresses a plain character with the
 * controller and state manager, and RunUntil steps frames while watching the state by name.
 */
#include "support/civilian_world.h"

#include "platform/anim/animator_controller_loader.h"
#include "platform/nav/nav_mesh_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace game::test {

namespace {

// Loads the file anew on each call; load errors are reported as failures of the running test,
// which carries on.
platform::AssetRef<platform::AnimatorController> CivilianController() {
    std::vector<std::string> errors;
    auto controller = platform::LoadAnimatorControllerFile(
        std::string(GRIDLOCK_CONTENT_DIR) + "/controllers/Civilian.json", errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    return {controller, "controller:Civilian"};
}

}  // namespace

CivilianWorld::CivilianWorld(bool defaultFloor) {
    // The same draws in every run, so a failure repeats; the cases themselves hold for any seed.
    const char* seed = std::getenv("GRIDLOCK_CIVILIAN_SEED");
    // Without the variable the seed is 1. Text that does not start with a number parses as 0.
    engine.random().Seed(seed ? std::strtoull(seed, nullptr, 10) : 1);
    auto nav = std::make_unique<platform::GameObject>("Nav Floor");
    navFloor = &nav->AddComponent<testing_support::BoxGeometry>();
    // When this is skipped, navFloor exists but holds no boxes until the test adds some.
    if (defaultFloor) navFloor->AddFloor(-kHalfFloor, kHalfFloor, -kHalfFloor, kHalfFloor);
    engine.AddRoot(std::move(nav));
}

void CivilianWorld::Bake() {
    engine.Service<platform::NavMeshWorld>().Rebuild();
}

CivilianStateManager& CivilianWorld::Civilian(const std::string& name, const platform::Vector3& position,
                                              const CivilianTuning& tuning) {
    HealthManager& h = Character(name, position);
    platform::GameObject& root = h.gameObject();
    root.Find("Model")->GetComponent<platform::Animator>()->controller = CivilianController();
    auto& c = root.AddComponent<CivilianStateManager>();
    // The tuning is written before any frame runs with the new component.
    c.walkSpeed = tuning.walkSpeed;
    c.runSpeed = tuning.runSpeed;
    c.idleTime = tuning.idleTime;
    c.wanderRadius = tuning.wanderRadius;
    c.fleeRadius = tuning.fleeRadius;
    c.alertTime = tuning.alertTime;
    return c;
}

std::string CivilianWorld::StateName(const CivilianStateManager& c) {
    // States are told apart by address, against the objects the manager itself holds; null means
    // no state has been entered.
    const BaseState* s = c.currentState();
    if (!s) return "none";
    if (s == c.Idle.get()) return "Idle";
    if (s == c.Walk.get()) return "Walk";
    if (s == c.Run.get()) return "Run";
    if (s == c.Death.get()) return "Death";
    return "unknown";
}

bool CivilianWorld::RunUntil(const CivilianStateManager& c, const std::string& state, double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / 0.02));
    // The state is checked before each frame, so a civilian already there costs no frames. The
    // default 5 s allows 250 frames, and the check after the loop catches a state reached in the
    // last one.
    for (int i = 0; i < frames && StateName(c) != state; ++i) engine.Frame(0.02);
    return StateName(c) == state;
}

}  // namespace game::test
