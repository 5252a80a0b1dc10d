/*
 * Sets up what the weapon tests share: pools filled from templates, a sound manager, and walls and
 * crates on request. The constructor makes the container first because each pool entry refers to
 * it, and fills the list before the manager enters the engine. The pools share that one container,
 * so ActiveInPool tells their objects apart by name.
 */
#include "weapon_world.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/scene/template.h"

namespace game::test {

using platform::GameObject;
using platform::Vector3;

WeaponWorld::WeaponWorld(int bullets, int blood, int holes, int sparks, int explosions) {
    poolContainer = &engine.CreateGameObject("Pools");
    auto o = std::make_unique<GameObject>("PoolManager");
    auto& manager = o->AddComponent<PoolManager>();
    const std::pair<const char*, int> entries[] = {{pool_names::kBullet, bullets},
                                                   {pool_names::kBlood, blood},
                                                   {pool_names::kBulletHole, holes},
                                                   {pool_names::kSpark, sparks},
                                                   {pool_names::kExplosion, explosions}};
    for (auto [name, size] : entries) {
        // Only a negative size drops the pool; 0 still registers one, with size 0.
        if (size < 0) continue;
        manager.pools.push_back(
            {name, platform::LoadTemplate(name), platform::Ref<GameObject>(poolContainer), size});
    }
    pools = &manager;
    engine.AddRoot(std::move(o));
    GameObject* soundObject = platform::Instantiate(platform::LoadTemplate("GameplaySounds"));
    // When the template yields no object, sounds stays null and users of it have to check.
    sounds = soundObject ? soundObject->GetComponent<SoundManager>() : nullptr;
}

GameObject& WeaponWorld::Wall(const Vector3& centre, const Vector3& size) {
    auto wall = std::make_unique<GameObject>("Wall");
    wall->transform().SetLocalPosition(centre);
    wall->AddComponent<platform::BoxCollider>().SetSize(size);
    return engine.AddRoot(std::move(wall));
}

// The crate is a half-metre cube with mass 2; the engine owns it and the caller gets its body.
platform::Rigidbody& WeaponWorld::LooseBox(const Vector3& position, bool kinematic) {
    auto box = std::make_unique<GameObject>("Crate");
    box->SetLayer(platform::Layers::NameToLayer("Prop"));
    box->transform().SetLocalPosition(position);
    auto& body = box->AddComponent<platform::Rigidbody>();
    body.mass = 2;
    body.isKinematic = kinematic;
    box->AddComponent<platform::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    return *engine.AddRoot(std::move(box)).GetComponent<platform::Rigidbody>();
}

// Relies on pooled objects bearing their pool's name; an unknown name gives 0.
int WeaponWorld::ActiveInPool(const std::string& name) const {
    int n = 0;
    for (const auto& child : poolContainer->children())
        if (child->activeSelf() && child->name() == name) ++n;
    return n;
}

}  // namespace game::test
