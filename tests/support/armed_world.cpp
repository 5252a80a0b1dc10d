/*
 * Extends the character world with a baked navigation floor and a player, then lets tests arm a
 * character and read its parts back. The constructor sets up floor and player once; Arm is called
 * per character, and the static shortcuts find parts by component type or by the child name
 * "Muzzle Flash". They dereference the lookup directly, so the character must already carry the
 * part asked for. RecordShots drives frames through Step and infers hits from the player's health.
 */
#include "support/armed_world.h"

#include "platform/anim/animator_controller_loader.h"
#include "platform/audio/audio_source.h"
#include "platform/nav/nav_mesh_world.h"
#include "support/box_geometry.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <string>

namespace game::test {

using platform::GameObject;

ArmedWorld::ArmedWorld() {
    auto floor = std::make_unique<GameObject>("Nav Floor");
    floor->AddComponent<testing_support::BoxGeometry>().AddFloor(-60, 60, -60, 60);
    engine.AddRoot(std::move(floor));
    // The floor is already a root of the engine here, so the rebuild has geometry to bake from.
    engine.Service<platform::NavMeshWorld>().Rebuild();

    auto p = std::make_unique<GameObject>("Player");
    p->SetTag("Player");
    // The pointer stays good after the move below: ownership of the object passes to the engine,
    // but the object itself stays where it is.
    player = &p->AddComponent<PlayerHealth>();
    engine.AddRoot(std::move(p));
}

void ArmedWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kStep);
}

ArmedWorld::ShotLog ArmedWorld::RecordShots(int frames) {
    ShotLog log;
    for (int i = 1; i <= frames; ++i) {
        // Comparing health around a single frame merges several hits in that frame into one entry.
        // A drop from 100 to 95 in the third frame logs frame 3 and damage 5.
        const float before = player->health;
        Step();
        if (player->health < before) {
            log.frames.push_back(i);
            log.damage.push_back(before - player->health);
        }
    }
    return log;
}

GameObject& ArmedWorld::Arm(GameObject& character, const char* controller) {
    std::vector<std::string> errors;
    auto loaded = platform::LoadAnimatorControllerFile(
        std::string(GRIDLOCK_CONTENT_DIR) + "/controllers/" + controller + ".json", errors);
    // A load error marks the running test as failed but does not stop it.
    for (const std::string& e : errors) ADD_FAILURE() << e;
    character.GetComponentInChildren<platform::Animator>(true)->controller = {
        loaded, std::string("controller:") + controller};
    character.AddComponent<platform::AudioSource>().playOnAwake = false;
    auto flash = std::make_unique<GameObject>("Muzzle Flash");
    // Switched off before it joins the character, so the flash does not start out showing.
    flash->SetActive(false);
    return character.AddChild(std::move(flash));
}

bool ArmedWorld::Alert(const platform::Component& on) {
    return on.gameObject().GetComponent<AlertManager>()->isAlert;
}
platform::NavMeshAgent& ArmedWorld::Agent(const platform::Component& on) {
    return *on.gameObject().GetComponent<platform::NavMeshAgent>();
}
platform::Animator& ArmedWorld::Anim(const platform::Component& on) {
    return *on.gameObject().GetComponentInChildren<platform::Animator>(true);
}
platform::AudioSource& ArmedWorld::Audio(const platform::Component& on) {
    return *on.gameObject().GetComponent<platform::AudioSource>();
}
GameObject& ArmedWorld::Flash(const platform::Component& on) {
    return *on.gameObject().Find("Muzzle Flash");
}

float ArmedWorld::FlatDistance(platform::Vector3 a, platform::Vector3 b) {
    // Both points are copies, so flattening them leaves the caller's values alone: (0, 0, 0) and
    // (3, 5, 4) are 5 apart.
    a.y = b.y = 0;
    return glm::distance(a, b);
}

}  // namespace game::test
