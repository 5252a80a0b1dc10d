/*
 * Turns the animator's current states into a body pose each frame and writes it to the
 * HumanoidPose. UpdatePose builds a target from the layers, points the arms, lays the body down on
 * death, then either follows the ragdoll bodies or eases current_ toward the target. current_
 * carries over between frames and is the starting point of both the easing and the ragdoll blend.
 * Awake has to supply pose_ first, since UpdatePose does nothing without it.
 */
#include "platform/anim/humanoid_poser.h"

#include "platform/anim/aim_constraint.h"
#include "platform/anim/animation_service.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_pose.h"
#include "platform/anim/rig.h"
#include "platform/anim/two_bone_ik_constraint.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <algorithm>
#include <cmath>

namespace platform {

void StatePose::Describe(Fields& f) {
    f("state", state);
    f("pose", pose);
}

// Covers the settings alone; running state such as current_, the clocks and the stride phase is
// left out.
void HumanoidPoser::Describe(Fields& f) {
    Component::Describe(f);
    f("speedParameter", speedParameter);
    f("defaultSpeed", defaultSpeed);
    f("walkCyclesPerSecond", walkCyclesPerSecond);
    f("runCyclesPerSecond", runCyclesPerSecond);
    f("deathFallTime", deathFallTime);
    f("smoothTime", smoothTime);
    f("statePoses", statePoses);
    f("rig", rig);
    f("aimConstraint", aimConstraint);
    f("leftHandIK", leftHandIK);
    f("ragdollBones", ragdollBones);
    f("ragdollBlendTime", ragdollBlendTime);
}

void HumanoidPoser::Awake() {
    HumanoidPose* pose = gameObject().GetComponent<HumanoidPose>();
    if (!pose) pose = &gameObject().AddComponent<HumanoidPose>();
    pose_ = pose;
}

void HumanoidPoser::OnEnable() {
    engine().Service<AnimationService>().Add(*this);
}

void HumanoidPoser::OnDisable() {
    engine().Service<AnimationService>().Remove(*this);
}

// An explicit entry must match the name exactly, case included, and the first match wins.
HumanoidPoseKind HumanoidPoser::KindOf(const std::string& stateName) const {
    for (const StatePose& sp : statePoses) {
        if (sp.state == stateName) return sp.pose;
    }
    return PoseKindFromStateName(stateName);
}

Vector3 HumanoidPoser::AimDirection() const {
    const AimConstraint* aim = aimConstraint.get();
    const GameObject* target = aim ? aim->target.get() : nullptr;
    if (!target) return Vector3(0, 0, 1);
    const HumanoidPose* pose = pose_.get();
    // From the right shoulder, which the aiming arm turns about: measured from the body's middle, a target
    // held just ahead of that shoulder (a gun in the hand) would swing the arm out to the side.
    const float height = pose ? pose->height : 1.8f;
    // For a height of 1.8 the shoulder lies about 1.49 m up and 0.24 m to the right. The result is
    // not unit length; ApplyAim normalizes it.
    const Vector3 from = transform().position() + transform().up() * (0.83f * height) +
                         transform().right() * (0.133f * height);
    return transform().InverseTransformDirection(target->transform().position() - from);
}

// The order of the checks matters: a missing or disabled animator hands the body to the ragdoll
// before any Rigidbody is looked at. Otherwise the first hips entry with an object decides alone,
// and one without a Rigidbody means no.
bool HumanoidPoser::RagdollInCharge(const Animator* animator) const {
    if (ragdollBones.empty()) return false;
    if (!animator || !animator->enabled()) return true;
    for (const RagdollBone& b : ragdollBones) {
        if (b.bone != HumanoidBone::Hips || !b.object) continue;
        const Rigidbody* body = b.object->GetComponent<Rigidbody>();
        return body && !body->isKinematic;
    }
    return false;
}

void HumanoidPoser::FollowRagdoll(float dt) {
    // Runs on the first frame of a takeover and freezes the pose shown at that moment. UpdatePose
    // clears following_ once the ragdoll lets go, so a later takeover starts a new blend.
    if (!following_) {
        following_ = true;
        followTime_ = 0;
        followFrom_ = current_;
    }
    followTime_ += dt;
    BodyPose bodies;
    ragdoll_.Read(transform(), ragdollBones, bodies);
    const float w = ragdollBlendTime > 0 ? std::clamp(followTime_ / ragdollBlendTime, 0.0f, 1.0f) : 1.0f;
    // Restarting from the frozen pose makes w the total share rather than a step: with a blend
    // time of 0.15, 0.075 s gives exactly half. Blending from last frame's current_ would compound
    // and arrive too soon.
    current_ = followFrom_;
    BlendPose(current_, bodies, w, false);
}

// Also fills in.speed and in.cyclePhase for the caller, and updates bodyKind_ and cyclePhase_, so
// it should run once per frame.
BodyPose HumanoidPoser::TargetPose(Animator& animator, PoseInputs& in, float dt) {
    if (!speedParameter.empty() && animator.HasParameter(speedParameter)) {
        in.speed = animator.GetFloat(speedParameter);
    }
    bool dying = false;
    for (int layer = 0; layer < animator.layerCount(); ++layer) {
        dying = dying || KindOf(animator.GetCurrentState(layer).name) == HumanoidPoseKind::Death;
    }
    const AnimatorStateInfo base = animator.GetCurrentState(0);
    bodyKind_ = dying ? HumanoidPoseKind::Death : KindOf(base.name);
    if (bodyKind_ == HumanoidPoseKind::Walk || bodyKind_ == HumanoidPoseKind::Run) {
        const float rate = bodyKind_ == HumanoidPoseKind::Run ? runCyclesPerSecond : walkCyclesPerSecond;
        // Pace follows the uncapped speed: walking at 1.1 cycles per second with speed 2 gives
        // 2.2. Wrapping at a whole number of cycles keeps the float precise without a jump in the
        // stride. Other kinds leave the phase alone, so walking resumes where it stopped.
        cyclePhase_ = std::fmod(cyclePhase_ + dt * rate * std::max(0.0f, in.speed), 1000.0f);
    }
    in.cyclePhase = cyclePhase_;

    // Layer 0 poses the legs; an action there (a "Shoot" state of a guard) stands the legs still.
    auto legsOf = [](HumanoidPoseKind k) { return IsUpperBodyAction(k) ? HumanoidPoseKind::Idle : k; };
    const HumanoidPoseKind baseKind = KindOf(base.name);
    // Normalized time passes 1 when a state loops or outlasts its clip; capping it holds an action
    // at its final pose.
    in.stateTime = static_cast<float>(std::min(1.0, base.normalizedTime));
    BodyPose target = PoseOf(legsOf(baseKind), in);
    if (IsUpperBodyAction(baseKind)) BlendPose(target, PoseOf(baseKind, in), 1, true);
    if (animator.IsInTransition(0)) {
        const AnimatorStateInfo previous = animator.GetPreviousState(0);
        const HumanoidPoseKind previousKind = KindOf(previous.name);
        // The state being left has its own time, so it needs its own copy; speed, phase and aim
        // are shared, which keeps both strides in step.
        PoseInputs was = in;
        was.stateTime = static_cast<float>(std::min(1.0, previous.normalizedTime));
        BodyPose from = PoseOf(legsOf(previousKind), was);
        if (IsUpperBodyAction(previousKind)) BlendPose(from, PoseOf(previousKind, was), 1, true);
        BlendPose(from, target, animator.TransitionProgress(0), false);
        target = from;
    }
    for (int layer = 1; layer < animator.layerCount(); ++layer) {
        const AnimatorStateInfo state = animator.GetCurrentState(layer);
        const HumanoidPoseKind kind = KindOf(state.name);
        // A walk or jump on a higher layer is ignored here; a death there has already been picked
        // up through bodyKind_.
        if (!IsUpperBodyAction(kind)) continue;
        PoseInputs action = in;
        action.stateTime = static_cast<float>(std::min(1.0, state.normalizedTime));
        // An action entering at progress 0.5 on a layer of weight 0.8 gets 0.4. The action being
        // left is not blended here, so its disappearance is softened by the easing in UpdatePose.
        const float fade = animator.IsInTransition(layer) ? animator.TransitionProgress(layer) : 1.0f;
        BlendPose(target, PoseOf(kind, action), animator.GetLayerWeight(layer) * fade, true);
    }
    return target;
}

void HumanoidPoser::UpdatePose(float deltaTime) {
    HumanoidPose* out = pose_.get();
    if (!out) return;
    if (!lookedForRig_) {
        // Set even when nothing is found, so the search runs once; a rig added later has to be
        // assigned by hand.
        lookedForRig_ = true;
        if (!rig) rig = gameObject().GetComponentInChildren<Rig>(true);
        if (!aimConstraint) aimConstraint = gameObject().GetComponentInChildren<AimConstraint>(true);
        if (!leftHandIK) leftHandIK = gameObject().GetComponentInChildren<TwoBoneIKConstraint>(true);
    }
    const float dt = std::max(0.0f, deltaTime);
    clock_ += dt;
    PoseInputs in;
    in.speed = defaultSpeed;
    in.clock = clock_;
    in.height = out->height;
    in.aimDirection = AimDirection();

    Animator* animator = gameObject().GetComponentInParent<Animator>();
    const bool ragdoll = RagdollInCharge(animator);
    if (!ragdollBones.empty() && !ragdoll_.captured()) ragdoll_.Capture(transform(), ragdollBones);
    // Runs even while the ragdoll leads, so the stride phase and bodyKind_ stay current for when
    // the animator takes over again.
    BodyPose target = animator ? TargetPose(*animator, in, dt) : PoseOf(HumanoidPoseKind::Idle, in);
    if (!animator) bodyKind_ = HumanoidPoseKind::Idle;

    // Without a rig the constraints count at their own full weight.
    const float rigWeight = rig ? std::clamp(rig->weight, 0.0f, 1.0f) : 1.0f;
    const float aimWeight = aimConstraint ? aimConstraint->weight * rigWeight : 0.0f;
    const float reachWeight = leftHandIK ? leftHandIK->weight * rigWeight : 0.0f;
    if (aimWeight > 0 || reachWeight > 0) ApplyAim(target, in.aimDirection, aimWeight, reachWeight);

    // Comes after the aiming so that a dying body's arms drop instead of staying on the target.
    if (bodyKind_ == HumanoidPoseKind::Death) {
        deathTime_ += dt;
        const float t = deathFallTime > 0 ? std::clamp(deathTime_ / deathFallTime, 0.0f, 1.0f) : 1.0f;
        BlendPose(target, PoseOf(HumanoidPoseKind::Death, in), t * t, false);  // falls faster as it goes
    } else {
        deathTime_ = 0;
    }

    // The first pose is taken from the target even under a ragdoll, because FollowRagdoll needs a
    // valid current_ to start from.
    if (ragdoll && hasCurrent_) {
        FollowRagdoll(dt);
    } else if (!hasCurrent_ || smoothTime <= 0) {
        following_ = false;
        current_ = target;
        hasCurrent_ = true;
    } else {
        following_ = false;
        // The exponential makes the easing independent of frame rate: with smoothTime 0.08, a step
        // of 0.08 s covers about 63% of the gap, and two steps of 0.04 s toward a steady target
        // cover the same.
        BlendPose(current_, target, 1.0f - std::exp(-dt / smoothTime), false);
    }
    out->boneRotations = current_.bones;
    out->hipsOffset = current_.hipsOffset;
}

GRIDLOCK_REGISTER_COMPONENT(HumanoidPoser)

}  // namespace platform
