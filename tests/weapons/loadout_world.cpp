/*
 * Assembles a player with its weapons inside an engine so that the tests can drive real
 * components. The constructor adds the camera, builds the player as a detached tree, wires its
 * references by hand, asks AddWeapon for one child per requested kind and hands the tree to the
 * engine last. The raw pointers it stores are borrowed from objects the engine owns. Tests then
 * raise events on the bus, or call SwapTo, and read the results from the components.
 */
#include "loadout_world.h"

#include "platform/anim/animator_controller_loader.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/layers.h"
#include "platform/render/camera.h"
#include "platform/scene/template.h"
#include "weapons/trajectory_predictor.h"
#include "weapons/weapon_bloom.h"

#include <gtest/gtest.h>

namespace game::test {

using platform::GameObject;
using platform::Vector3;

namespace {

// Loads the controller on the first call and hands the same one to later worlds in the process, so
// a load error is reported only in the test that asked first.
platform::AssetRef<platform::AnimatorController> PlayerController() {
    static platform::AssetRef<platform::AnimatorController> ref = [] {
        std::vector<std::string> errors;
        auto c = platform::LoadAnimatorControllerFile(
            std::string(GRIDLOCK_CONTENT_DIR) + "/controllers/Player.json", errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        return platform::AssetRef<platform::AnimatorController>(c, "Player");
    }();
    return ref;
}

// The position is local to the parent, which owns the new child; the returned reference is good
// while the parent keeps it.
GameObject& Marker(GameObject& parent, const char* name, const Vector3& at) {
    GameObject& m = parent.AddChild(std::make_unique<GameObject>(name));
    m.transform().SetLocalPosition(at);
    return m;
}

void QuietSource(GameObject& o) {
    o.AddComponent<platform::AudioSource>().playOnAwake = false;
}

}  // namespace

// Moving a unique_ptr passes on ownership but leaves the object where it is, so component pointers
// taken before a move stay good.
LoadoutWorld::LoadoutWorld(LoadoutOptions options) {
    auto cam = std::make_unique<GameObject>("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 1.6f, -2});
    camera = &cam->AddComponent<platform::Camera>();
    engine.AddRoot(std::move(cam));

    auto p = std::make_unique<GameObject>("Player");
    p->SetLayer(platform::Layers::NameToLayer("Player"));
    actions = &p->AddComponent<ActionStateManager>();
    loadout = &p->AddComponent<WeaponClassManager>();
    health = &p->AddComponent<PlayerHealth>();
    auto model = std::make_unique<GameObject>("Model");
    animator = &model->AddComponent<platform::Animator>();
    if (options.controller) animator->controller = PlayerController();
    events = &model->AddComponent<AnimationEventManager>();
    health->anim = animator;
    p->AddChild(std::move(model));
    GameObject& rigObject = Marker(*p, "Rig", {0, 0, 0});
    rig = &rigObject.AddComponent<platform::Rig>();
    rHandAim = &rigObject.AddComponent<platform::AimConstraint>();
    lHandIK = &rigObject.AddComponent<platform::TwoBoneIKConstraint>();
    actions->rHandAim = rHandAim;
    actions->lHandIK = lHandIK;
    recoilMarker = &Marker(*p, "RecoilFollow", {0.2f, 1.4f, 0.3f});
    loadout->rig = rig;
    loadout->leftHandIK = lHandIK;
    loadout->recoilFolloPos = recoilMarker;
    // The options, weapons and loadout lists share one order, which lets Weapon(0) fetch the first
    // requested kind.
    for (size_t i = 0; i < options.weapons.size(); ++i) {
        WeaponBaseClass& w = AddWeapon(options.weapons[i], i, *p);
        weapons.push_back(&w);
        loadout->weapons.emplace_back(&w);
    }
    // Comes last so that the engine receives the player with its rig, markers and weapons already
    // connected.
    player = &engine.AddRoot(std::move(p));
}

// A new kind needs a case that sets weapon, because the return dereferences it.
WeaponBaseClass& LoadoutWorld::AddWeapon(Kind kind, size_t index, GameObject& parent) {
    auto o = std::make_unique<GameObject>("Weapon " + std::to_string(index));
    QuietSource(*o);
    WeaponBaseClass* weapon = nullptr;
    switch (kind) {
        case Kind::Pistol: {
            auto& gun = o->AddComponent<WeaponManager>();
            gun.weaponType = WeaponType::Gun;
            gun.damage = 20;
            gun.fireRate = 0.1f;
            gun.bulletVelocity = 2;
            gun.alertRadius = 10;
            gun.weaponSound = platform::AssetRef<platform::AudioClip>(
                platform::AudioClip::Make("Shot", 1, std::vector<float>(100, 0.1f)), "Shot");
            gun.NPClayer = platform::Layers::GetMask("NPC");
            auto& ammo = o->AddComponent<WeaponAmmo>();
            ammo.clipSize = 12;
            ammo.extraAmmo = 24;
            // No spread, so a bullet's direction can be compared with the barrel's forward.
            o->AddComponent<WeaponBloom>().defaultBoomAngle = 0;
            o->AddComponent<WeaponRecoil>();
            gun.barrelPos = &Marker(*o, "Barrel", {0, 0, 0.3f});
            gun.leftHandTarget = &Marker(*o, "LeftHandTarget", {0, -0.05f, 0.15f});
            gun.leftHandHint = &Marker(*o, "LeftHandHint", {-0.3f, -0.3f, 0});
            weapon = &gun;
            break;
        }
        case Kind::Bat: {
            auto& bat = o->AddComponent<MeleeWeapon>();
            bat.weaponType = WeaponType::Melee;
            bat.damage = 50;
            bat.range = 3;
            // Default is included so that a wall counts as a hit as well as a character.
            bat.targetMask = platform::Layers::GetMask("NPC", "Default");
            weapon = &bat;
            break;
        }
        case Kind::Grenade: {
            auto& spawner = o->AddComponent<GrenadeSpawner>();
            spawner.weaponType = WeaponType::Grenade;
            spawner.grenadeTemplate = platform::LoadTemplate("Grenade");
            spawner.spawnPos = &Marker(*o, "SpawnPos", {0, 0.1f, 0.1f});
            o->AddComponent<ProjectileThrow>().force = 3;
            o->AddComponent<TrajectoryPredictor>().layerMask = platform::Layers::GetMask("Default");
            weapon = &spawner;
            break;
        }
    }
    GameObject& added = parent.AddChild(std::move(o));
    added.transform().SetLocalPosition({0.2f, 1.4f, 0.4f});
    return *weapon;
}

// No frame runs between the three steps, so the swap takes no game time.
void LoadoutWorld::SwapTo(int index) {
    bus->OnSwapWeapon.Raise(index);
    events->WeaponPutAway();
    events->WeaponPulledOut();
}

// A running total, so tests compare it before and after an action. Without a sound manager or a
// main source it is 0.
int LoadoutWorld::gameplaySoundsPlayed() const {
    const platform::AudioSource* source = sounds ? sounds->mainSource.get() : nullptr;
    return source ? source->oneShotCount() : 0;
}

}  // namespace game::test
