/*
 * Gives armed characters their shared parts: component lookup, a state machine driven by Update,
 * and helpers for shooting, turning and animation. TakeCollaborators fills the references and
 * StartMachine enters the first state; until then Update does nothing. The helpers that use the
 * animator, agent, audio source or alert manager skip a missing one, but Dying reads health
 * directly and needs it set.
 */
#include "characters/armed_character.h"

#include "characters/alert_manager.h"
#include "characters/health_manager.h"
#include "characters/ragdoll_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/math/rotation.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "player/player_health.h"

#include <glm/geometric.hpp>

namespace game {

void ArmedCharacter::TakeCollaborators() {
    // Only the animator is also looked for in child objects; the other components must sit on the
    // character itself.
    anim = gameObject().GetComponentInChildren<platform::Animator>();
    audioSource = gameObject().GetComponent<platform::AudioSource>();
    agent = gameObject().GetComponent<platform::NavMeshAgent>();
    health = gameObject().GetComponent<HealthManager>();
    ragdoll = gameObject().GetComponent<RagdollManager>();
    alertManager = gameObject().GetComponent<AlertManager>();
}

void ArmedCharacter::StartMachine(BaseState& first) {
    ready_ = true;
    SwitchState(first);
}

void ArmedCharacter::Update() {
    if (ready_) machine_.UpdateCurrent();
}

void ArmedCharacter::ShowMuzzleFlash() {
    StartSequence(FlashRoutine());
}

platform::Sequence ArmedCharacter::FlashRoutine() {
    if (platform::GameObject* flash = muzzleFlash.get()) flash->SetActive(true);
    co_await platform::WaitSeconds(kFlashSeconds);
    // The reference is resolved again because the flash object may have been destroyed during the
    // wait.
    if (platform::GameObject* flash = muzzleFlash.get()) flash->SetActive(false);
}

// The caller owns the timer, and a call fires at most one shot. With 0.01 s left and a 0.02 s
// frame the timer reaches -0.01, the shot falls and the timer restarts at the full shootDelay,
// dropping the overshoot.
void ArmedCharacter::CountDownToShot(float& timer, PlayerHealth& player) {
    timer -= platform::Time::deltaTime();
    if (timer >= 0) return;
    if (platform::AudioSource* source = audioSource.get()) source->PlayOneShot(shootSound);
    player.TakeDamageFrom(damage, transform().position());
    ShowMuzzleFlash();
    timer = shootDelay;
}

// The result is not normalised, so its length is the horizontal distance: from the origin to (3,
// 2, 4) it is (3, 0, 4), length 5.
platform::Vector3 ArmedCharacter::FaceHorizontally(const platform::Vector3& point) {
    platform::Transform& self = transform();
    platform::Vector3 direction = point - self.position();
    direction.y = 0;
    // A point less than about 0.0001 away horizontally gives no usable direction, so the character
    // keeps its rotation.
    if (glm::dot(direction, direction) > 1e-8f) self.SetRotation(platform::LookRotation(direction));
    return direction;
}

bool ArmedCharacter::Dying() const {
    return health->health <= 0;
}

void ArmedCharacter::SetAnimBool(const char* name, bool value) const {
    if (platform::Animator* a = anim.get()) a->SetBool(name, value);
}

void ArmedCharacter::SetAgentEnabled(bool enabled) const {
    if (platform::NavMeshAgent* a = agent.get()) a->SetEnabled(enabled);
}

// AlertAround only raises the flag, so an alert stays up until something such as this lowers it.
void ArmedCharacter::LowerAlert() const {
    if (AlertManager* a = alertManager.get()) a->isAlert = false;
}

void ArmedCharacter::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("damage", damage);
    f("shootDelay", shootDelay);
    f("shootRadius", shootRadius);
    f("chaseRadius", chaseRadius);
    f("muzzleFlash", muzzleFlash);
    f("shootSound", shootSound);
    f("anim", anim);
    f("agent", agent);
    f("audioSource", audioSource);
    f("ragdoll", ragdoll);
    f("health", health);
    f("alertManager", alertManager);
    f.op("ShowMuzzleFlash", &ArmedCharacter::ShowMuzzleFlash);
}

}  // namespace game
