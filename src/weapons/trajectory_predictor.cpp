/*
 * Draws the arc of a throw by moving a simulated point ahead in steps of increment seconds and
 * casting a ray along each step. PredictTrajectory computes the whole arc in one call and stops at
 * the first hit, where it places the marker. The simulated position and velocity are not kept
 * between calls, so the caller repeats the call for the arc to follow the aim.
 */
#include "weapons/trajectory_predictor.h"

#include "platform/physics/physics.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/count_limit.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "weapons/impact_effects.h"

#include <algorithm>

namespace game {

using platform::Vector3;

void TrajectoryPredictor::Start() {
    if (!trajectoryLine) trajectoryLine = gameObject().GetComponent<platform::LineRenderer>();
    SetTrajectoryVisible(false);
}

void TrajectoryPredictor::OnDisable() {
    SetTrajectoryVisible(false);
}

void TrajectoryPredictor::SetTrajectoryVisible(bool visible) {
    if (platform::LineRenderer* line = trajectoryLine.get()) line->SetEnabled(visible);
    if (platform::GameObject* marker = hitMarker.get()) marker->SetActive(visible);
}

// Adds gravity first, then scales by the drag: drag 0.5 over 0.1 s keeps 0.95 of the speed. The
// clamp stops a large drag * dt from reversing the motion; drag 20 over 0.1 s would give a factor
// of -1 and gives 0 instead.
Vector3 TrajectoryPredictor::CalculateNewVelocity(const Vector3& velocity, float drag, float dt) {
    return (velocity + platform::Physics::gravity() * dt) * std::clamp(1 - drag * dt, 0.0f, 1.0f);
}

void TrajectoryPredictor::PredictTrajectory(const ProjectileProperties& p) {
    // The launch impulse turned into a speed (bodies refuse a mass of 0 at load; a record may not).
    Vector3 v = p.direction * (p.mass > 0 ? p.initialSpeed / p.mass : 0.0f);
    Vector3 x = p.initialPosition;
    // Also restores the full point count, which a hit in an earlier call may have cut.
    UpdateLineRender(maxPoints, 0, x);
    if (maxPoints < 2) return;
    for (int i = 1; i < maxPoints; ++i) {
        // The velocity is updated before the position, so gravity already acts in the first step.
        v = CalculateNewVelocity(v, p.drag, increment);
        const Vector3 next = x + v * increment;
        // A rayOverlap above 1 carries the ray past next, so a surface right where two steps join
        // is still met: a step of 0.5 at 1.1 is tested over 0.55.
        const float reach = glm::length(next - x) * rayOverlap;
        const float speed = glm::length(v);
        // Avoids dividing by a speed of about zero.
        const Vector3 heading = speed > 1e-5f ? v / speed : Vector3(0);
        platform::RaycastHit hit;
        if (platform::Physics::Raycast(x, heading, &hit, reach, layerMask)) {
            // Cuts the line to i points and moves the last to the hit: at i = 5, points 0 to 4
            // remain and point 4 is the hit.
            UpdateLineRender(i, i - 1, hit.point);
            MoveHitMarker(hit);
            return;
        }
        if (platform::GameObject* marker = hitMarker.get()) marker->SetActive(false);
        UpdateLineRender(maxPoints, i, next);
        x = next;
    }
}

void TrajectoryPredictor::UpdateLineRender(int count, int index, const Vector3& point) {
    platform::LineRenderer* line = trajectoryLine.get();
    if (!line) return;
    // The count is set first so that index lies within the line when the point is written.
    line->SetPositionCount(count);
    line->SetPosition(index, point);
}

void TrajectoryPredictor::MoveHitMarker(const platform::RaycastHit& hit) {
    platform::GameObject* marker = hitMarker.get();
    if (!marker) return;
    marker->SetActive(true);
    marker->transform().SetPositionAndRotation(hit.point + ImpactEffects::kSurfaceOffset * hit.normal,
                                               ImpactEffects::FacingAlong(hit.normal));
}

void TrajectoryPredictor::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("trajectoryLine", trajectoryLine);
    f("layerMask", layerMask);
    f("hitMarker", hitMarker);
    f("maxPoints", maxPoints);
    f("increment", increment);
    f("rayOverlap", rayOverlap);
}

bool TrajectoryPredictor::Validate(std::vector<std::string>& errors) const {
    // Each point after the first can cost a ray cast per prediction, so the count is bounded.
    return platform::CheckCountLimit(errors, "maxPoints", maxPoints, kMaxPoints);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::TrajectoryPredictor)
