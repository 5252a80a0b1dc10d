/*
 * Turns hits into lost health and, at death, sets off the consequences in a fixed order: ragdoll,
 * cash, alarm to the neighbours, target report, spawner notice. Start looks up three of the
 * helpers on the same object, while the target and the spawner are looked up at death. Each step
 * is skipped when its component is absent.
 */
#include "characters/health_manager.h"

#include "characters/alert_manager.h"
#include "characters/drop_item.h"
#include "characters/npc_spawner.h"
#include "characters/ragdoll_manager.h"
#include "characters/target_character.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace game {

void HealthManager::Start() {
    ragdoll = gameObject().GetComponent<RagdollManager>();
    cashSpawner = gameObject().GetComponent<DropItem>();
    alertManager = gameObject().GetComponent<AlertManager>();
}

void HealthManager::TakeDamage(float damage) {
    // Hits on a dead character change nothing, so one death drops cash and asks for a replacement
    // only once.
    if (dead) return;
    if (AlertManager* alert = alertManager.get()) alert->isAlert = true;
    health -= damage;
    if (health >= 0) return;
    Die();
}

void HealthManager::Die() {
    // Set before the steps below, so damage they might cause in turn returns at once from
    // TakeDamage.
    dead = true;
    if (RagdollManager* r = ragdoll.get()) r->SetRagdoll(true);
    if (DropItem* d = cashSpawner.get()) d->SpawnCash();
    if (AlertManager* a = alertManager.get()) a->AlertNearbyNPCs();
    if (TargetCharacter* target = gameObject().GetComponent<TargetCharacter>()) target->Die();
    // Looked up at death: the spawner that made this character is its parent.
    if (NPCSpawner* spawner = gameObject().GetComponentInParent<NPCSpawner>())
        spawner->OnCharacterDied.Raise();
}

void HealthManager::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("health", health);
    f("ragdoll", ragdoll);
    f("cashSpawner", cashSpawner);
    f("alertManager", alertManager);
    f("dead", dead);
    f.op("TakeDamage", &HealthManager::TakeDamage);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::HealthManager)
