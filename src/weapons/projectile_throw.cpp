/*
 * Launches the held body and previews that launch. ThrowObject and ProjectileData both take their
 * direction from LaunchDirection and their impulse from force, so a change to either reaches the
 * throw and the arc alike. Update polls the key before it draws, and ThrowObject clears
 * drawProjection, so a frame that throws by key draws no arc.
 */
#include "weapons/projectile_throw.h"

#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "weapons/grenade.h"
#include "weapons/grenade_spawner.h"
#include "weapons/trajectory_predictor.h"

namespace game {

void ProjectileThrow::OnEnable() {
    if (!trajectoryPredictor) trajectoryPredictor = gameObject().GetComponent<TrajectoryPredictor>();
    if (!spawner) spawner = gameObject().GetComponent<GrenadeSpawner>();
    if (!StartPosition) StartPosition = &gameObject();
}

void ProjectileThrow::Update() {
    if (engine().Service<platform::Input>().GetKeyDown(platform::Key::G)) ThrowObject();
    if (drawProjection) Predict();
}

platform::Vector3 ProjectileThrow::LaunchDirection() {
    // Looked up when needed: the camera may be enabled after this behaviour, or replaced later.
    if (!mainCam) mainCam = platform::Camera::MainOf(engine());
    if (platform::Camera* cam = mainCam.get()) return cam->forward();
    return transform().forward();
}

ProjectileProperties ProjectileThrow::ProjectileData() {
    ProjectileProperties p;
    p.direction = LaunchDirection();
    const platform::GameObject* start = StartPosition.get();
    p.initialPosition = start ? start->transform().position() : transform().position();
    p.initialSpeed = force;
    // With an empty hand the record keeps its defaults, mass 1 and drag 0, so a force of 3 is
    // previewed as a launch speed of 3.
    if (const platform::Rigidbody* body = objectToThrow.get()) {
        p.mass = body->mass;
        p.drag = body->drag;
    }
    return p;
}

void ProjectileThrow::Predict() {
    if (TrajectoryPredictor* predictor = trajectoryPredictor.get())
        predictor->PredictTrajectory(ProjectileData());
}

void ProjectileThrow::ThrowObject() {
    // Cleared before the checks below, so the preview stops even when there is nothing to throw.
    drawProjection = false;
    platform::Rigidbody* body = objectToThrow.get();
    GrenadeSpawner* hand = spawner.get();
    // A grenade the spawner no longer holds (thrown, or replaced) is not ours to throw again.
    if (hand && hand->currentGrenade.get() != body) body = nullptr;
    if (!body) return;
    // Both references are emptied before the launch, so a G press and the clip event for the same
    // grenade throw it once. The local body pointer carries the rest of the method.
    objectToThrow.reset();
    if (hand) hand->currentGrenade.reset();
    body->gameObject().SetParent(nullptr, true);
    // Has to come before AddForce, because a kinematic body would ignore the impulse.
    body->isKinematic = false;
    // The resulting speed depends on the mass: a force of 3 on a body of 0.5 kg adds 6 metres per
    // second.
    body->AddForce(LaunchDirection() * force, platform::ForceMode::Impulse);
    // The fuse starts at the launch, not at the spawn; a body without a Grenade is simply thrown.
    if (Grenade* grenade = body->gameObject().GetComponent<Grenade>()) grenade->Explode();
}

void ProjectileThrow::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("trajectoryPredictor", trajectoryPredictor);
    f("objectToThrow", objectToThrow);
    f("force", force);
    f("StartPosition", StartPosition);
    f("mainCam", mainCam);
    f("drawProjection", drawProjection);
    f("spawner", spawner);
    f.op("ThrowObject", &ProjectileThrow::ThrowObject);
    f.op("Predict", &ProjectileThrow::Predict);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::ProjectileThrow)
