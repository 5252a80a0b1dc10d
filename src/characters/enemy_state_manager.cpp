#include "characters/enemy_state_manager.h"

#include "characters/alert_manager.h"
#include "characters/health_manager.h"
#include "characters/ragdoll_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/vehicle/vehicle_controller.h"
#include "player/player_health.h"
#include "vehicles/controller_switch.h"

namespace game {

void EnemyStateManager::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("damage", damage);
    f("shootDelay", shootDelay);
    f("shootRadius", shootRadius);
    f("chaseRadius", chaseRadius);
    f("muzzleFlash", muzzleFlash);
    f("shootSound", shootSound);
    f("target", target);
    f("anim", anim);
    f("agent", agent);
    f("audioSource", audioSource);
    f("ragdoll", ragdoll);
    f("health", health);
    f("alertManager", alertManager);
    f.op("ShowMuzzleFlash", &EnemyStateManager::ShowMuzzleFlash);
}

void EnemyStateManager::Start() {
    anim = gameObject().GetComponentInChildren<platform::Animator>();
    audioSource = gameObject().GetComponent<platform::AudioSource>();
    agent = gameObject().GetComponent<platform::NavMeshAgent>();
    health = gameObject().GetComponent<HealthManager>();
    ragdoll = gameObject().GetComponent<RagdollManager>();
    alertManager = gameObject().GetComponent<AlertManager>();
    Chase = std::make_unique<EnemyChaseState>(*this);
    Shoot = std::make_unique<EnemyShootState>(*this);
    Death = std::make_unique<EnemyDeathState>(*this);

    // Health is read every frame step; without it the enemy could never die, so it does not run at all.
    if (!health) {
        platform::Log::Error(
            "{}: EnemyStateManager needs a HealthManager on the object; the enemy does nothing",
            gameObject().Path());
        return;
    }
    ready_ = true;
    SwitchState(*Chase);
}

void EnemyStateManager::Update() {
    if (ready_) machine_.UpdateCurrent();
}

void EnemyStateManager::ShowMuzzleFlash() {
    StartSequence(FlashRoutine());
}

platform::Sequence EnemyStateManager::FlashRoutine() {
    if (platform::GameObject* flash = muzzleFlash.get()) flash->SetActive(true);
    co_await platform::WaitSeconds(kFlashSeconds);
    if (platform::GameObject* flash = muzzleFlash.get()) flash->SetActive(false);
}

platform::GameObject* EnemyStateManager::ChooseTarget() {
    // A scene without a controller switch has no cars to drive: TryGet keeps such scenes (the labs) quiet.
    const ControllerSwitch* sw = ControllerSwitch::instance.TryGet();
    if (sw && sw->inCar && sw->currentCar) {
        target = &sw->currentCar->gameObject();
    } else {
        // The player's object, also while it is inactive.
        PlayerHealth* player = PlayerHealth::instance.Get();
        target = player ? &player->gameObject() : nullptr;
    }
    return target.get();
}

bool EnemyStateManager::Dying() const {
    return health->health <= 0;
}

void EnemyStateManager::SetAnimBool(const char* name, bool value) const {
    if (platform::Animator* a = anim.get()) a->SetBool(name, value);
}

void EnemyStateManager::SetAgentEnabled(bool enabled) const {
    if (platform::NavMeshAgent* a = agent.get()) a->SetEnabled(enabled);
}

void EnemyStateManager::LowerAlert() const {
    if (AlertManager* a = alertManager.get()) a->isAlert = false;
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::EnemyStateManager)
