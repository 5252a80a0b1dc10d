/*
 * Runs the grenade hand through press, release, launch and respawn. An accepted press sets
 * canThrow and raises the aim trigger; the release clears it, closes lastThrowEnded and schedules
 * SpawnGrenade. ReleaseThrow passes the launch to ProjectileThrow, which empties currentGrenade,
 * and ThrowEnded lets presses in again. SpawnGrenade stores the new body both here and in the
 * thrower's objectToThrow, and ThrowObject compares the two before it throws.
 */
#include "weapons/grenade_spawner.h"

#include "core/anim_params.h"
#include "platform/anim/animator.h"
#include "platform/log/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "weapons/holder_actions.h"
#include "weapons/projectile_throw.h"
#include "weapons/trajectory_predictor.h"
#include "weapons/weapon_class_manager.h"

namespace game {

void GrenadeSpawner::OnEnable() {
    WeaponBaseClass::OnEnable();
    // One test on projectile guards all three lookups. They come before SpawnGrenade, which hands
    // the new body over through projectile.
    if (!projectile) {
        projectile = gameObject().GetComponent<ProjectileThrow>();
        trajectory = gameObject().GetComponent<TrajectoryPredictor>();
        actions = gameObject().GetComponentInParent<HolderActions>();
    }
    if (!currentGrenade) SpawnGrenade();
    if (TrajectoryPredictor* t = trajectory.get()) t->SetTrajectoryVisible(false);
    // A throw cut short by disabling the weapon may not have reached ThrowEnded; without this
    // reset, presses would stay refused.
    lastThrowEnded = true;
}

void GrenadeSpawner::Start() {
    projectile = gameObject().GetComponent<ProjectileThrow>();
}

void GrenadeSpawner::RaiseLayer2AndTrigger(const char* trigger) {
    const WeaponClassManager* loadout = weaponClass.get();
    platform::Animator* anim = loadout ? loadout->anim.get() : nullptr;
    if (!anim) return;
    // A layer of weight 0 adds nothing to the pose, so the weight is raised along with the
    // trigger.
    anim->SetLayerWeight(anim_layers::kActions, 1);
    anim->SetTrigger(trigger);
}

void GrenadeSpawner::OnAttackButtonDown() {
    if (!lastThrowEnded) return;
    canThrow = true;
    const HolderActions* a = actions.get();
    if (a && a->Attacking()) {
        // While this flag is set, ProjectileThrow::Update recomputes the arc every frame.
        if (ProjectileThrow* p = projectile.get()) p->drawProjection = true;
        if (TrajectoryPredictor* t = trajectory.get()) t->SetTrajectoryVisible(true);
    }
    RaiseLayer2AndTrigger(anim_params::kGrenadeAim);
}

void GrenadeSpawner::OnAttackButtonUp() {
    // The release of a press that was refused during a running throw ends here, so it neither
    // triggers nor schedules anything.
    if (!canThrow) return;
    lastThrowEnded = false;
    canThrow = false;
    if (ProjectileThrow* p = projectile.get()) p->drawProjection = false;
    if (TrajectoryPredictor* t = trajectory.get()) t->SetTrajectoryVisible(false);
    RaiseLayer2AndTrigger(anim_params::kGrenadeThrow);
    Schedule("SpawnGrenade", kRespawnSeconds);
}

void GrenadeSpawner::ReleaseThrow() {
    if (ProjectileThrow* thrower = projectile.get()) thrower->ThrowObject();
}

void GrenadeSpawner::SpawnGrenade() {
    // The release timer, OnEnable and the op can all call this; a grenade still in hand is kept,
    // so the hand does not get a second one.
    if (currentGrenade) return;
    if (!grenadeTemplate) {
        platform::Log::Error("GrenadeSpawner on '{}': grenadeTemplate is not set", gameObject().name());
        return;
    }
    const platform::GameObject* at = spawnPos.get();
    const platform::Vector3 position = at ? at->transform().position() : transform().position();
    // Made a child of this object so that it moves with the hand until ThrowObject detaches it.
    platform::GameObject* copy =
        platform::Instantiate(grenadeTemplate, position, platform::Quaternion(1, 0, 0, 0), &gameObject());
    if (!copy) return;
    currentGrenade = copy->GetComponent<platform::Rigidbody>();
    if (!currentGrenade)
        platform::Log::Error("GrenadeSpawner on '{}': template '{}' has no Rigidbody", gameObject().name(),
                             copy->name());
    if (ProjectileThrow* p = projectile.get()) p->objectToThrow = currentGrenade;
}

void GrenadeSpawner::Describe(platform::Fields& f) {
    WeaponBaseClass::Describe(f);
    f("spawnPos", spawnPos);
    f("grenadeTemplate", grenadeTemplate);
    f("currentGrenade", currentGrenade);
    f("projectile", projectile);
    f("trajectory", trajectory);
    f("actions", actions);
    f("lastThrowEnded", lastThrowEnded);
    f("canThrow", canThrow);
    f.op("SpawnGrenade", &GrenadeSpawner::SpawnGrenade);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::GrenadeSpawner)
